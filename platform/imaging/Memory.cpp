#include "imaging/Memory.h"

#include <cstdint>
#include <cstdlib>

// Large pages on Linux; not under AddressSanitizer, which checks only what
// the C library hands out.
#if defined(__SANITIZE_ADDRESS__)
#define KV_LARGE_PAGES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_LARGE_PAGES 0
#endif
#endif
#if !defined(KV_LARGE_PAGES) && defined(__linux__)
#define KV_LARGE_PAGES 1
#elif !defined(KV_LARGE_PAGES)
#define KV_LARGE_PAGES 0
#endif

#if KV_LARGE_PAGES
#include <sys/mman.h>
#endif

namespace imaging {

namespace {

// Lies just before every block Malloc hands out.
struct alignas(64) Header {
    void* base;
    std::size_t mapped;  // bytes mapped at base, or 0: base came from calloc
};

constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;

#if KV_LARGE_PAGES
void* MapLarge(std::size_t bytes) {
    // Room for the header's page before a 2 MB boundary, then the buffer.
    const std::size_t used = (bytes + kPage - 1) / kPage * kPage;
    const std::size_t mapped = kLargePage + used;
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    const std::uintptr_t start =
        (reinterpret_cast<std::uintptr_t>(base) + kPage + kLargePage - 1) & ~(kLargePage - 1);
    // Whole blocks only: a part-used large page would cost a full 2 MB.
    if (const std::size_t whole = bytes / kLargePage * kLargePage)
        madvise(reinterpret_cast<void*>(start), whole, MADV_HUGEPAGE);  // advice only
    reinterpret_cast<Header*>(start)[-1] = {base, mapped};
    return reinterpret_cast<void*>(start);
}
#endif

}  // namespace

void* Malloc(std::size_t bytes) {
    if (bytes > SIZE_MAX - kLargePage - kPage) return nullptr;
#if KV_LARGE_PAGES
    if (bytes >= kLargePage) return MapLarge(bytes);
#endif
    auto* base = static_cast<unsigned char*>(std::calloc(bytes + 2 * sizeof(Header), 1));
    if (!base) return nullptr;
    const std::uintptr_t start =
        (reinterpret_cast<std::uintptr_t>(base) + 2 * sizeof(Header) - 1) & ~(sizeof(Header) - 1);
    reinterpret_cast<Header*>(start)[-1] = {base, 0};
    return reinterpret_cast<void*>(start);
}

void Free(void* memory) {
    if (!memory) return;
    const Header header = static_cast<Header*>(memory)[-1];
#if KV_LARGE_PAGES
    if (header.mapped) {
        munmap(header.base, header.mapped);
        return;
    }
#endif
    std::free(header.base);
}

}  // namespace imaging
