#pragma once

// A host for one effect module: it owns the records a command carries, offers
// the basic suite with the utility, pixel-format, world-transform and memory
// suites, the interaction callbacks and sprintf/strcpy, and records every
// call the effect makes into it, in order, as text such as
// "AcquireSuite(AEGP Utility Suite, 11)" or "add_param(-1, Source layer)".
// A call that names an effect_ref other than this host's gets
// " [foreign effect_ref]" appended.
//
// Only one EffectHost may exist at a time: the basic suite and the utility
// callbacks carry no reference back to their host. Not thread-safe.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hostsdk/Host.h"

namespace kvhost {

class EffectHost {
public:
    explicit EffectHost(PF_EntryPointFunc entry);
    ~EffectHost();
    EffectHost(const EffectHost&) = delete;
    EffectHost& operator=(const EffectHost&) = delete;

    // Calls the entry point with this host's records (`extra` null).
    PF_Err Send(PF_Cmd cmd, PF_ParamDef* params[] = nullptr, PF_LayerDef* output = nullptr);

    // The records every command gets; a test may set or mark any field.
    PF_InData& inData() { return in_; }
    PF_OutData& outData() { return out_; }
    const PF_InData& inData() const { return in_; }
    const PF_OutData& outData() const { return out_; }

    // What the host offers.
    void RefuseSuite(const std::string& name);  // kSPSuiteNotFoundError, no table
    void RemoveBasicSuite();                     // pica_basicP becomes null
    void FailAddParam(int call, PF_Err err);     // the call-th add_param (from 1) answers err
    void SetPluginId(AEGP_PluginID id) { pluginId_ = id; }  // what registration hands out

    // Answers checkout_param: fills `param` and returns the host's result.
    // Without one every checkout is refused with PF_Err_INVALID_INDEX.
    using CheckoutHandler = std::function<PF_Err(A_long index, A_long time, A_long timeStep,
                                                 A_u_long timeScale, PF_ParamDef& param)>;
    void SetCheckout(CheckoutHandler handler) { checkout_ = std::move(handler); }
    void SetCheckinResult(PF_Err err) { checkinResult_ = err; }

    // What the effect did.
    const std::vector<std::string>& calls() const { return calls_; }
    void Record(std::string call) { calls_.push_back(std::move(call)); }
    const std::vector<PF_ParamDef>& addedParams() const { return addedParams_; }
    int outstandingSuites() const;  // acquisitions not yet released
    std::size_t liveMemoryBlocks() const { return blocks_.size(); }

    // The host now in existence, or null.
    static EffectHost* Active();

private:
    friend struct Trampolines;

    struct Suite {
        const char* name;
        A_long version;
        const void* table;
    };

    void InstallSuites();
    std::size_t RoomAt(const char* dst) const;  // bytes up to the end of out_, if inside it
    std::string Tag(PF_ProgPtr effect_ref) const;

    PF_EntryPointFunc entry_;
    // The records are 2-byte packed; a host still places them at aligned
    // addresses, so that their pointer and 4-byte fields are aligned too.
    alignas(8) PF_InData in_{};
    alignas(8) PF_OutData out_{};
    alignas(8) PF_UtilCallbacks utils_{};
    alignas(8) SPBasicSuite basic_{};
    alignas(8) AEGP_UtilitySuite11 utilitySuite_{};
    alignas(8) PF_PixelFormatSuite1 pixelFormatSuite_{};
    alignas(8) PF_WorldTransformSuite1 worldTransformSuite_{};
    alignas(8) AEGP_MemorySuite1 memorySuite_{};
    std::vector<Suite> suites_;
    std::set<std::string> refused_;
    std::map<std::string, int> acquired_;

    AEGP_PluginID pluginId_ = 1;
    int addParamCalls_ = 0;
    int failAddParamAt_ = 0;
    PF_Err failAddParamErr_ = PF_Err_NONE;
    CheckoutHandler checkout_;
    PF_Err checkinResult_ = PF_Err_NONE;
    std::map<const void*, std::unique_ptr<std::vector<unsigned char>>> blocks_;

    std::vector<std::string> calls_;
    std::vector<PF_ParamDef> addedParams_;
};

}  // namespace kvhost
