#include "shell/ui/NodeDrawDelegate.h"

#include "model/LinkPath.h"
#include "model/Node.h"
#include "model/TreeUtilities.h"
#include "model/ui/NodeTreeModel.h"

namespace tavlo {

namespace {

const QColor kUnfocusedSelection(192, 192, 192);
const QColor kDeadLinkText(128, 128, 128);

}  // namespace

TNodeDrawDelegate::TNodeDrawDelegate(TNodeTree& tree, std::function<bool()> treeHasFocus,
                                     QObject* parent)
    : QStyledItemDelegate(parent), tree_(tree), treeHasFocus_(std::move(treeHasFocus)) {}

TNodeDrawDelegate::Look TNodeDrawDelegate::LookOf(TNode* node, bool selected) const {
    Look look;
    const bool focused = treeHasFocus_();
    if (selected && !focused) look.background = kUnfocusedSelection;
    if (focused && node && LeadsNowhere(node)) look.text = kDeadLinkText;
    return look;
}

bool TNodeDrawDelegate::LeadsNowhere(TNode* node) const {
    // Read in place: unpacking the links of every node drawn would grow memory as the
    // person scrolls through a large tree.
    if (node->LinkCount() == 0) return false;
    const LinkFields own = node->LinkAt(0);
    if (own.kind == LinkKind::Hyperlink) {
        if (own.linked && own.linked->Get()) return false;
        TNode* target = FindNodeByPath(StripPrefix(kHyperlinkPrefix, own.path.toString()), tree_);
        if (!target) return true;
        tree_.SetLinkedNode(node, 0, target);
        return false;
    }
    return own.kind == LinkKind::LocalOrLan && IsBrokenPath(own.path.toString());
}

void TNodeDrawDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const Look look = LookOf(NodeTreeModel::NodeOf(index), option->state & QStyle::State_Selected);
    if (look.background.isValid()) {
        // The style would paint its inactive highlight over the silver.
        option->state &= ~QStyle::State_Selected;
        option->backgroundBrush = look.background;
    }
    if (look.text.isValid()) {
        option->palette.setColor(QPalette::Text, look.text);
        option->palette.setColor(QPalette::HighlightedText, look.text);
    }
}

}  // namespace tavlo
