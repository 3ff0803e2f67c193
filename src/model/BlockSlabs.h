#pragma once

#include <cstddef>

namespace tavlo {

// Hands out the blocks of packed link lists from slabs of two megabytes. A load makes a
// million blocks on its reading thread, and allocating each on its own took a quarter
// of that thread's time. A slab is freed with its last block; any thread may free one.
class BlockSlabs {
  public:
    BlockSlabs() = default;
    ~BlockSlabs();
    BlockSlabs(const BlockSlabs&) = delete;
    BlockSlabs& operator=(const BlockSlabs&) = delete;

    // A block of size bytes, aligned for any of the lists' parts.
    void* Allocate(size_t size);
    // A block allocated on its own, for lists made one at a time.
    static void* AllocateSingle(size_t size);
    // Frees a block from either.
    static void Free(void* block);

  private:
    struct Slab;
    void LeaveSlab();
    static void* NewSlabMemory();
    static void DeleteSlab(Slab* slab);

    Slab* current_ = nullptr;
    size_t used_ = 0;
};

}  // namespace tavlo
