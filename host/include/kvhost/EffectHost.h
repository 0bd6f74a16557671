#pragma once

// A host for one effect module: it owns the records a command carries, offers
// the basic suite with the utility, pixel-format, world-transform and memory
// suites, the interaction callbacks and sprintf/strcpy. For tests it can
// record every call the effect makes into it, in order, as text such as
// "AcquireSuite(AEGP Utility Suite, 11)" or "add_param(-1, Source layer)".
// A call that names an effect_ref other than this host's gets
// " [foreign effect_ref]" appended; other misuse is tagged the same way. The
// record is off unless a test turns it on: a long clip would otherwise keep
// a line for every checkout.
//
// For renders it keeps the effect's parameters (those added at params set-up,
// with their defaults until a caller changes them) and the layer the effect is
// applied to, as a Clip. Every layer parameter shows that layer, which is what
// their default ("myself") means; checkout_param lends its frames and tracks
// each checkout until its check-in, holding a frame made on demand until then.
// A frame the clip cannot make is a refused checkout for the effect, and the
// render then throws the clip's error once the command has returned, since no
// exception may cross the effect's frames. A host whose user cancels answers
// the checkouts that follow with PF_Err_INTERRUPT_CANCEL (see SetAbortCheck),
// so a render gathering many frames ends soon. Rendering a clip as a
// command-line host would:
//
//   EffectHost host(LoadEffectModule(path));
//   host.Send(PF_Cmd_GLOBAL_SETUP);
//   host.Send(PF_Cmd_PARAMS_SETUP);
//   host.SetLayer(clip);
//   host.Param("Vask intensity").u.fs_d.value = 0.5;
//   for (int k = 0; k < clip.frameCount(); ++k) {
//       Frame out(clip.frame(k).width(), clip.frame(k).height());
//       if (host.RenderFrame(k, out) != PF_Err_NONE) ...
//   }
//
// Only one EffectHost may exist at a time: the basic suite and the utility
// callbacks carry no reference back to their host. Not thread-safe.

#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostsdk/Host.h"
#include "kvhost/Clip.h"
#include "kvhost/Frame.h"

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

    // The named host function ("copy", "checkin_param", "AEGP_NewMemHandle",
    // "AEGP_LockMemHandle", "AEGP_UnlockMemHandle" or "AEGP_FreeMemHandle")
    // answers `err` (not PF_Err_NONE) from now on, without doing anything
    // else; checkin_param still takes its record back.
    void FailCall(const std::string& function, PF_Err err) { failing_[function] = err; }

    // The layer the effect is applied to. Also sets time_step to the clip's
    // frame duration and total_time to its length; change them afterwards if
    // a test needs other values. The clip must not change while it is lent.
    void SetLayer(Clip clip);
    Clip& layer();  // throws std::logic_error before SetLayer

    // A parameter by its index in the array a render gets (0: the input layer)
    // or by its name; throws std::out_of_range when there is none.
    PF_ParamDef& Param(A_long index);
    PF_ParamDef& Param(const std::string& name);
    // The array a render gets: the input layer, then every added parameter.
    std::vector<PF_ParamDef*> ParamList();

    // Sends the render command at inData().current_time, with `input` as the
    // input layer's world and `output` as the output world. Throws what the
    // layer threw for a frame a checkout asked for.
    PF_Err Render(Frame& input, Frame& output);
    // Renders the layer's frame k at its own time, k * frame duration.
    PF_Err RenderFrame(int k, Frame& output);

    // Asked before a checkout lends a frame of the layer: once it answers
    // true, that checkout and every one after it in the render answer
    // PF_Err_INTERRUPT_CANCEL without asking the layer for the frame, and the
    // render returns PF_Err_INTERRUPT_CANCEL, since its output lacks frames of
    // its trail. Called on the thread that renders; none by default.
    void SetAbortCheck(std::function<bool()> aborted) { aborted_ = std::move(aborted); }

    // What the effect did, while recording (off until turned on).
    void RecordCalls(bool on = true) { recording_ = on; }
    bool recording() const { return recording_; }
    const std::vector<std::string>& calls() const { return calls_; }
    void Record(std::string call) {
        if (recording_) calls_.push_back(std::move(call));
    }
    void ForgetCalls() { calls_.clear(); }
    // The definitions as added; Param() changes their values.
    const std::vector<PF_ParamDef>& addedParams() const { return addedParams_; }
    std::size_t outstandingCheckouts() const { return checkedOut_.size(); }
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
    PF_Err FailureOf(const char* function) const;  // PF_Err_NONE unless made to fail
    // `lent` holds the frame whose pixels a layer checkout hands out.
    PF_Err CheckOut(A_long index, A_long time, PF_ParamDef& param, std::shared_ptr<Frame>& lent);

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
    std::map<std::string, PF_Err> failing_;
    std::optional<Clip> layer_;
    alignas(8) PF_ParamDef input_{};
    // Each record checked out and not yet checked in, with the pixels it lent
    // and the frame that holds them.
    struct Lent {
        const PF_Pixel* pixels;
        std::shared_ptr<Frame> frame;
    };
    std::map<const PF_ParamDef*, Lent> checkedOut_;
    std::exception_ptr lendFailure_;  // the first frame the layer could not make
    std::function<bool()> aborted_;
    bool cancelled_ = false;  // a checkout of this render answered the abort
    std::map<const void*, std::unique_ptr<std::vector<unsigned char>>> blocks_;

    bool recording_ = false;
    std::vector<std::string> calls_;
    std::vector<PF_ParamDef> addedParams_;
};

}  // namespace kvhost
