#pragma once

#include <QAnyStringView>
#include <QUtf8StringView>
#include <memory>
#include <vector>

namespace tavlo {

// Keeps many short texts as UTF-8 in a few large blocks, for lists of a million entries
// that would otherwise cost an allocation each. A text stays where it was put, unchanged,
// until the arena goes.
class TextArena {
  public:
    QUtf8StringView Add(QAnyStringView text);
    // Keeps the other arena's texts alive as long as this one.
    void Keep(std::shared_ptr<const TextArena> other);

  private:
    char* Reserve(size_t size);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    size_t left_ = 0;
    std::vector<std::shared_ptr<const TextArena>> kept_;
};

}  // namespace tavlo
