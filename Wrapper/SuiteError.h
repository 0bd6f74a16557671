#pragma once

#include "hostsdk/Constants.h"

// Thrown when a host suite is out of reach; the entry point turns it into the
// command's result.
class SuiteError {
public:
    explicit SuiteError(PF_Err code) : code_(code) {}
    PF_Err code() const { return code_; }

private:
    PF_Err code_;
};
