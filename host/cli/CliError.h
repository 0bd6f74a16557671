#pragma once

// The one line a failed run prints, and the exit status that goes with it.

#include <stdexcept>
#include <string>

// Exit statuses: 0 done, 1 any failure, 2 a command line we cannot take.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

class CliError : public std::runtime_error {
public:
    CliError(int status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

// An unknown option, a missing value, a value out of range.
inline CliError UsageError(const std::string& message) { return CliError(kExitUsage, message); }
// Inputs that cannot be read, outputs that cannot be written, a failing plug-in.
inline CliError Failure(const std::string& message) { return CliError(kExitFailure, message); }
