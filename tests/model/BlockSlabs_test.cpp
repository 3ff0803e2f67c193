#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "model/BlockSlabs.h"

namespace tavlo {
namespace {

struct Block {
    unsigned char* bytes;
    size_t size;
    unsigned char fill;
};

// Blocks of many sizes keep their bytes while others around them come and go, in any
// order and on another thread; the sanitizer build checks that nothing leaks or is
// touched after it is freed.
TEST(BlockSlabs, BlocksKeepTheirBytesAndAreFreedInAnyOrderOnAnyThread) {
    std::mt19937 random(7);
    std::vector<Block> blocks;
    {
        BlockSlabs slabs;
        for (int i = 0; i < 40000; ++i) {
            // Mostly small lists, some past a sixteenth of a slab, which stand alone.
            const size_t size = i % 997 == 0 ? 140000 + random() % 1000 : 1 + random() % 300;
            auto* bytes = static_cast<unsigned char*>(i % 5 == 0 ? BlockSlabs::AllocateSingle(size)
                                                                 : slabs.Allocate(size));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(bytes) % 8, 0u);
            const auto fill = static_cast<unsigned char>(i);
            std::memset(bytes, fill, size);
            blocks.push_back({bytes, size, fill});
        }
    }  // the slabs live on as long as blocks in them do
    std::shuffle(blocks.begin(), blocks.end(), random);
    const auto intact = [](const Block& block) {
        for (size_t i = 0; i < block.size; ++i)
            if (block.bytes[i] != block.fill) return false;
        return true;
    };
    const size_t half = blocks.size() / 2;
    std::thread other([&] {
        for (size_t i = half; i < blocks.size(); ++i) {
            EXPECT_TRUE(intact(blocks[i]));
            BlockSlabs::Free(blocks[i].bytes);
        }
    });
    for (size_t i = 0; i < half; ++i) {
        EXPECT_TRUE(intact(blocks[i]));
        BlockSlabs::Free(blocks[i].bytes);
    }
    other.join();
}

}  // namespace
}  // namespace tavlo
