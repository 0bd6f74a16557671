/*
 * Acquires and releases named host suites through the basic suite, reporting failures to the user.
 */
#include "SuiteAccess.h"

#include "ReturnMessage.h"
#include "hostsdk/Constants.h"
#include "hostsdk/Suites.h"

namespace {

constexpr char kAcquireFailed[] = "Not able to acquire AEFX Suite.";
constexpr char kReleaseFailed[] = "Not able to release AEFX Suite.";

// Sets the flag, writes the message (or the fallback when the message is null), and always returns
// PF_Err_BAD_CALLBACK_PARAM.
PF_Err Report(const PF_InData* in_data, PF_OutData* out_data, const char* message,
              const char* fallback) {
    out_data->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
    WriteReturnMessage(in_data, out_data, message ? message : fallback);
    return PF_Err_BAD_CALLBACK_PARAM;
}

}  // namespace

PF_Err AcquireHostSuite(const PF_InData* in_data, PF_OutData* out_data, const char* name,
                        A_long version, const char* message, const void** suite) {
    *suite = nullptr;
    const SPBasicSuite* basic = in_data->pica_basicP;
    if (basic) {
        basic->AcquireSuite(name, version, suite);
    }
    // Success is judged by the pointer alone, not by AcquireSuite's return value.
    if (!*suite) {
        return Report(in_data, out_data, message, kAcquireFailed);
    }
    return PF_Err_NONE;
}

PF_Err ReleaseHostSuite(const PF_InData* in_data, PF_OutData* out_data, const char* name,
                        A_long version, const char* message) {
    const SPBasicSuite* basic = in_data->pica_basicP;
    // Without a basic suite, nothing can be released, and the failure is reported instead.
    if (!basic) {
        return Report(in_data, out_data, message, kReleaseFailed);
    }
    basic->ReleaseSuite(name, version);
    return PF_Err_NONE;
}
