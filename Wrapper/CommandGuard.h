#pragma once

#include <new>

#include "SuiteError.h"
#include "hostsdk/Constants.h"

// Runs one command handler so that no exception reaches the host's frames:
// a missing suite becomes its error code, exhausted memory the host's
// out-of-memory code, anything else an internal error.
template <typename Command>
PF_Err RunGuarded(Command&& command) noexcept {
    try {
        return command();
    } catch (const SuiteError& error) {
        return error.code();
    } catch (const std::bad_alloc&) {
        return PF_Err_OUT_OF_MEMORY;
    } catch (...) {
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
}
