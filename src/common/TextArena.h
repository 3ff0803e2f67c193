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

  private:
    char* Reserve(size_t size);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    size_t left_ = 0;
};

}  // namespace tavlo
