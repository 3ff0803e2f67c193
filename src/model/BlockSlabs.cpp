#include "model/BlockSlabs.h"

#include <atomic>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tavlo {

namespace {

// Two megabytes, aligned to that: the system can back a slab with one huge page, so
// filling it costs one page fault instead of hundreds.
constexpr size_t kSlabBytes = size_t(2) << 20;
constexpr size_t kPrefix = 8;  // the owning slab; blocks stay 8-aligned

// The address sanitizer sees only whole allocations: under it each block is one, so that
// a block used after it was freed is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

size_t Rounded(size_t size) {
    return (size + kPrefix + 7) & ~size_t(7);
}

}  // namespace

// Counts its live blocks, plus one while a BlockSlabs still allocates from it.
struct BlockSlabs::Slab {
    std::atomic<uint32_t> live{1};
};

void* BlockSlabs::NewSlabMemory() {
#if defined(__linux__)
    // Mapped twice the size and cut down to the aligned middle: no allocator header sits
    // next to it, so the huge page covers only the slab.
    void* mapped =
        mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kSlabBytes - 1) & ~(kSlabBytes - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (aligned + kSlabBytes < start + 2 * kSlabBytes)
        munmap(reinterpret_cast<void*>(aligned + kSlabBytes),
               start + 2 * kSlabBytes - (aligned + kSlabBytes));
    madvise(reinterpret_cast<void*>(aligned), kSlabBytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
#else
    return ::operator new(kSlabBytes, std::align_val_t(kSlabBytes));
#endif
}

void BlockSlabs::DeleteSlab(Slab* slab) {
    slab->~Slab();
#if defined(__linux__)
    munmap(slab, kSlabBytes);
#else
    ::operator delete(slab, std::align_val_t(kSlabBytes));
#endif
}

BlockSlabs::~BlockSlabs() {
    LeaveSlab();
}

void BlockSlabs::LeaveSlab() {
    if (current_ && current_->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteSlab(current_);
    current_ = nullptr;
}

void* BlockSlabs::AllocateSingle(size_t size) {
    char* raw = static_cast<char*>(::operator new(Rounded(size)));
    *reinterpret_cast<Slab**>(raw) = nullptr;
    return raw + kPrefix;
}

void* BlockSlabs::Allocate(size_t size) {
    const size_t needed = Rounded(size);
    if (needed > kSlabBytes / 16 || kAddressSanitizer) return AllocateSingle(size);
    if (singlesLeft_ > 0) {
        --singlesLeft_;
        return AllocateSingle(size);
    }
    if (!current_ || used_ + needed > kSlabBytes) {
        LeaveSlab();
        current_ = new (NewSlabMemory()) Slab;
        used_ = 8;  // the slab's own count comes first
    }
    char* raw = reinterpret_cast<char*>(current_) + used_;
    used_ += needed;
    current_->live.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<Slab**>(raw) = current_;
    return raw + kPrefix;
}

void BlockSlabs::Free(void* block) {
    char* raw = static_cast<char*>(block) - kPrefix;
    Slab* slab = *reinterpret_cast<Slab**>(raw);
    if (!slab) {
        ::operator delete(raw);
    } else if (slab->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        DeleteSlab(slab);
    }
}

}  // namespace tavlo
