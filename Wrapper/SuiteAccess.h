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

// One suite held for a scope through the pair, with the default messages:
// released on the way out if it was acquired. Converts to false when the host
// gave none (its message is then already set).
template <typename Suite>
class ScopedSuite {
public:
    ScopedSuite(const PF_InData* in_data, PF_OutData* out_data, const char* name, A_long version)
        : in_data_(in_data), out_data_(out_data), name_(name), version_(version) {
        AcquireHostSuite(in_data_, out_data_, name_, version_, nullptr, &suite_);
    }
    ~ScopedSuite() {
        if (suite_) {
            ReleaseHostSuite(in_data_, out_data_, name_, version_, nullptr);
        }
    }
    ScopedSuite(const ScopedSuite&) = delete;
    ScopedSuite& operator=(const ScopedSuite&) = delete;

    explicit operator bool() const { return suite_ != nullptr; }
    const Suite* operator->() const { return suite_; }

private:
    const PF_InData* in_data_;
    PF_OutData* out_data_;
    const char* name_;
    A_long version_;
    const Suite* suite_ = nullptr;
};
