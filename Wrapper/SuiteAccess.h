#pragma once

// Acquiring and releasing one host suite by name and version for the length of
// a few calls. On failure both report to the user: they set
// PF_OutFlag_DISPLAY_ERROR_MESSAGE and write `message` (null: a default text)
// into return_msg.

#include "hostsdk/InData.h"
#include "hostsdk/OutData.h"

// PF_Err_NONE with *suite set, or PF_Err_BAD_CALLBACK_PARAM with *suite null
// when the host has no basic suite or gave no suite back (the basic suite's
// own result is not consulted). Every success needs one ReleaseHostSuite.
PF_Err AcquireHostSuite(const PF_InData* in_data, PF_OutData* out_data, const char* name,
                        A_long version, const char* message, const void** suite);

// PF_Err_BAD_CALLBACK_PARAM only when the host has no basic suite; the host's
// answer to the release itself is not consulted.
PF_Err ReleaseHostSuite(const PF_InData* in_data, PF_OutData* out_data, const char* name,
                        A_long version, const char* message);

template <typename Suite>
PF_Err AcquireHostSuite(const PF_InData* in_data, PF_OutData* out_data, const char* name,
                        A_long version, const char* message, const Suite** suite) {
    const void* table = nullptr;
    const PF_Err err = AcquireHostSuite(in_data, out_data, name, version, message, &table);
    *suite = static_cast<const Suite*>(table);
    return err;
}
