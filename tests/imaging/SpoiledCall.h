#pragma once

#include <ostream>

#include "imaging/Status.h"

// A refusal case: spoils one argument of an otherwise good call.
template <typename Call>
struct SpoiledCall {
    const char* what;
    void (*spoil)(Call&);
    imaging::Status expected;
};

template <typename Call>
void PrintTo(const SpoiledCall<Call>& c, std::ostream* os) {
    *os << c.what;
}
