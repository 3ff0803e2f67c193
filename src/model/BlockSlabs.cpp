#include "model/BlockSlabs.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace tavlo {

namespace {

constexpr size_t kSlabBytes = size_t(1) << 20;
constexpr size_t kPrefix = 8;  // the owning slab; blocks stay 8-aligned

size_t Rounded(size_t size) {
    return (size + kPrefix + 7) & ~size_t(7);
}

}  // namespace

// Counts its live blocks, plus one while a BlockSlabs still allocates from it.
struct BlockSlabs::Slab {
    std::atomic<uint32_t> live{1};
};

BlockSlabs::~BlockSlabs() {
    LeaveSlab();
}

void BlockSlabs::LeaveSlab() {
    if (current_ && current_->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        current_->~Slab();
        ::operator delete(current_);
    }
    current_ = nullptr;
}

void* BlockSlabs::AllocateSingle(size_t size) {
    char* raw = static_cast<char*>(::operator new(Rounded(size)));
    *reinterpret_cast<Slab**>(raw) = nullptr;
    return raw + kPrefix;
}

void* BlockSlabs::Allocate(size_t size) {
    const size_t needed = Rounded(size);
    if (needed > kSlabBytes / 16) return AllocateSingle(size);
    if (!current_ || used_ + needed > kSlabBytes) {
        LeaveSlab();
        current_ = new (::operator new(kSlabBytes)) Slab;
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
        slab->~Slab();
        ::operator delete(slab);
    }
}

}  // namespace tavlo
