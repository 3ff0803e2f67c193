#pragma once

#include <cstddef>

namespace tavlo {

// Hands out blocks (a tree's nodes, packed link lists) from slabs of two megabytes that
// can be backed by huge pages. A load makes a million of each, and allocating each on
// its own took a quarter of the load; freed one by one they took as long again. A slab
// is freed with its last block; any thread may free one. The first blocks are allocated
// one by one, so that the many small trees (a copied node, an undo entry) do not each
// keep a slab alive.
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
    int singlesLeft_ = 256;
};

}  // namespace tavlo
