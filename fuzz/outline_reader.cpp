// Arbitrary bytes as TData.fam: the reader must not crash or hang, and a tree it read
// must write an outline that reads back as the same tree.
#include <cstddef>
#include <cstdint>

#include "storage/Outline.h"

namespace {

bool SameTrees(const tavlo::TNodeTree& a, const tavlo::TNodeTree& b) {
    if (a.Count() != b.Count()) return false;
    for (int i = 0; i < a.Count(); ++i) {
        const tavlo::TNode* x = a.NodeAt(i);
        const tavlo::TNode* y = b.NodeAt(i);
        if (x->Text() != y->Text() || a.AbsoluteIndex(x->Parent()) != b.AbsoluteIndex(y->Parent()))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    tavlo::TNodeTree tree;
    if (!tavlo::ReadOutline(bytes, tree)) return 0;
    tavlo::TNodeTree again;
    if (!tavlo::ReadOutline(tavlo::OutlineBytes(tree), again) || !SameTrees(tree, again))
        __builtin_trap();
    return 0;
}
