#include "packages/Container.h"

#include <QFile>
#include <QFileInfo>

#include "common/AtomicFile.h"
#include "common/FileContent.h"
#include "common/TextCodec.h"
#include "common/TextLines.h"
#include "model/Node.h"

namespace tavlo {

bool struNodeItem::Reachable(const TNodeTree& mainTree) const {
    const TNode* node = Node.Get();
    return Valid && node && node->Tree() == &mainTree;
}

void TSinglenessList::Add(TNode* node, int linkIndex, const QString& caption) {
    if (!node) return;
    AddNewest(items_, struNodeItem{NodeRef(node), linkIndex, caption, true}, capacity_,
              [](const struNodeItem& a, const struNodeItem& b) {
                  // The caption is left out of the test, so a link whose path has changed still
                  // counts as the same entry.
                  return a.Node == b.Node && a.LinkIndex == b.LinkIndex;
              });
}

void TSinglenessList::StepOlder(const TNodeTree& mainTree) {
    // The index moves before the test, so from 0 with entry 1 unreachable it stops at 2. When no
    // entry qualifies it rests on the last one, so callers must still check Reachable.
    while (currentIndex_ < Count() - 1)
        if (items_[++currentIndex_].Reachable(mainTree)) return;
}

void TSinglenessList::StepNewer(const TNodeTree& mainTree) {
    while (currentIndex_ > 0)
        if (items_[--currentIndex_].Reachable(mainTree)) return;
}

void TSinglenessList::InvalidateAll() {
    for (struNodeItem& item : items_) item.Valid = false;
}

void TSinglenessStringList::Add(const QString& text, const Same& same) {
    if (text.isEmpty() || text == u"0") return;
    AddNewest(items_, text, capacity_,
              [&](const QString& a, const QString& b) { return same ? same(a, b) : a == b; });
}

Done TSinglenessStringList::Save(const FileFaults& faults) const {
    return WriteFileAtomically(fileName_, JoinLines(items_), {}, faults);
}

void TSinglenessStringList::Load() {
    if (!QFileInfo::exists(fileName_)) return;
    const Outcome<QByteArray> bytes = ReadWholeFile(fileName_);
    if (!bytes) {
        QFile::remove(fileName_);
        return;
    }
    items_ = SplitLines(DecodeText(*bytes));
}

}  // namespace tavlo
