#pragma once

#include <cstddef>

namespace imaging {

// Zero-filled memory for image buffers, 64-byte aligned; null when it cannot
// be had. Where the system offers it, a buffer of 2 MB or more starts on a
// 2 MB boundary and its whole 2 MB blocks are backed by large pages: sampling
// many frames at scattered places then misses far less in address
// translation. Release only what Malloc returned (null is ignored).
void* Malloc(std::size_t bytes);
void Free(void* memory);

}  // namespace imaging
