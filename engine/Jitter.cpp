/*
 * Each thread's generator state, starting at 1 on every new thread.
 */
#include "Jitter.h"

thread_local std::uint32_t Jitter::state_ = 1;
