/*
 * Copies each text's UTF-8 bytes into heap blocks that stay in place until the arena goes, so
 * earlier views remain valid while blocks_ grows. Add converts the text, Reserve finds the room,
 * and free_ and left_ describe the unused tail of the current shared block.
 */
#include "common/TextArena.h"

#include <QString>
#include <cstring>
#include <string>

#include "common/Utf8Bytes.h"

namespace tavlo {

namespace {

constexpr size_t kBlockSize = size_t{1} << 18;

}  // namespace

QUtf8StringView TextArena::Add(QAnyStringView text) {
    thread_local std::string converted;
    const QByteArrayView bytes = Utf8Bytes(text, converted);
    if (bytes.isEmpty()) return {};
    const auto size = static_cast<size_t>(bytes.size());
    char* place = Reserve(size);
    std::memcpy(place, bytes.data(), size);
    return {place, bytes.size()};
}

void TextArena::Keep(std::shared_ptr<const TextArena> other) {
    if (other && other.get() != this) kept_.push_back(std::move(other));
}

char* TextArena::Reserve(size_t size) {
    if (size > kBlockSize / 4) {
        // A long text gets a block of its own; the current block goes on filling.
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        return blocks_.back().get();
    }
    // At most 65,536 bytes reach this point, so moving on abandons less than a quarter of the old
    // block.
    if (size > left_) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        free_ = blocks_.back().get();
        left_ = kBlockSize;
    }
    char* place = free_;
    free_ += size;
    left_ -= size;
    return place;
}

}  // namespace tavlo
