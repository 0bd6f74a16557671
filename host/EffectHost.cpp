/*
 * Plays the host for one loaded effect. The constructor fills PF_InData with static trampolines,
 * which reach the host through one process-wide pointer, so only one host may exist at a time.
 * Send passes the host's in and out data to the effect's entry point. Each callback records its
 * call and tags an effect_ref other than the host. A test can make the nth add_param fail, or any
 * named function through FailureOf.
 */
#include "kvhost/EffectHost.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "Trampolines.h"

namespace kvhost {

namespace {

// Set by the constructor and cleared by the destructor; the trampolines reach the host only
// through this pointer.
EffectHost* activeHost = nullptr;

std::string NameOf(const PF_ParamDef& def) {
    // A name that fills its array has no terminating NUL, so strnlen bounds the read to the array.
    return std::string(def.name, strnlen(def.name, sizeof def.name));
}

}  // namespace

EffectHost::EffectHost(PF_EntryPointFunc entry) : entry_(entry) {
    if (activeHost) {
        throw std::logic_error("only one EffectHost at a time");
    }
    activeHost = this;

    utils_.ansi.sprintf = Trampolines::Sprintf;
    utils_.ansi.strcpy = Trampolines::Strcpy;

    in_.inter.checkout_param = Trampolines::CheckoutParam;
    in_.inter.checkin_param = Trampolines::CheckinParam;
    in_.inter.add_param = Trampolines::AddParam;
    in_.utils = &utils_;
    // The host itself is the effect_ref, so Tag can flag a callback that passes any other value.
    in_.effect_ref = this;
    in_.version.major = 12;
    in_.version.minor = 10;
    in_.appl_id = PF_FourCharCode("FXTC");  // After Effects
    in_.time_step = 1;
    in_.time_scale = 30;
    in_.total_time = 300;
    in_.pica_basicP = &basic_;
    input_.param_type = PF_Param_LAYER;
    InstallSuites();
}

EffectHost::~EffectHost() { activeHost = nullptr; }

EffectHost* EffectHost::Active() { return activeHost; }

PF_Err EffectHost::Send(PF_Cmd cmd, PF_ParamDef* params[], PF_LayerDef* output) {
    return entry_(cmd, &in_, &out_, params, output, nullptr);
}

void EffectHost::RefuseSuite(const std::string& name) { refused_.insert(name); }

void EffectHost::RemoveBasicSuite() { in_.pica_basicP = nullptr; }

void EffectHost::FailAddParam(int call, PF_Err err) {
    failAddParamAt_ = call;
    failAddParamErr_ = err;
}

int EffectHost::outstandingSuites() const {
    int count = 0;
    // Each entry is acquires minus releases for one suite name, so the sum is the number of suites
    // still held.
    for (const auto& entry : acquired_) {
        count += entry.second;
    }
    return count;
}

// An effect that overruns return_msg must not corrupt the host that tests it:
// the overrun lands in the fields after it, where a test can see it.
std::size_t EffectHost::RoomAt(const char* dst) const {
    const char* begin = reinterpret_cast<const char*>(&out_);
    const char* end = begin + sizeof out_;
    // The room runs from dst to the end of out_. A pointer outside out_ gets 0, and Sprintf then
    // writes without a bound.
    return dst >= begin && dst < end ? static_cast<std::size_t>(end - dst) : 0;
}

std::string EffectHost::Tag(PF_ProgPtr effect_ref) const {
    // An empty tag for the host's own ref keeps recorded lines unmarked in the usual case.
    return effect_ref == static_cast<const void*>(this) ? "" : " [foreign effect_ref]";
}

PF_Err EffectHost::FailureOf(const char* function) const {
    const auto failing = failing_.find(function);
    return failing == failing_.end() ? PF_Err_NONE : failing->second;
}

EffectHost& Trampolines::Host() {
    if (!activeHost) {
        std::fputs("host callback called with no EffectHost\n", stderr);
        // There is no host to record or answer the call, so the process stops.
        std::abort();
    }
    return *activeHost;
}

PF_Err Trampolines::AddParam(PF_ProgPtr effect_ref, A_long index, PF_ParamDef* def) {
    EffectHost& host = Host();
    host.Record("add_param(" + std::to_string(index) + ", " + NameOf(*def) + ")" +
                host.Tag(effect_ref));
    // Calls are counted from 1, so FailAddParam(3, err) fails the third call. The failed
    // definition is not stored, and later calls are still added.
    if (++host.addParamCalls_ == host.failAddParamAt_) {
        return host.failAddParamErr_;
    }
    host.addedParams_.push_back(*def);
    return PF_Err_NONE;
}

int Trampolines::Sprintf(A_char* dst, const A_char* format, ...) {
    EffectHost& host = Host();
    host.Record(std::string("sprintf(") + format + ")");
    std::va_list args;
    va_start(args, format);
    const std::size_t room = host.RoomAt(dst);
    const int written =
        room ? std::vsnprintf(dst, room, format, args) : std::vsprintf(dst, format, args);
    va_end(args);
    return written;
}

A_char* Trampolines::Strcpy(A_char* dst, const A_char* src) {
    Host().Record(std::string("strcpy(") + src + ")");
    return std::strcpy(dst, src);
}

}  // namespace kvhost
