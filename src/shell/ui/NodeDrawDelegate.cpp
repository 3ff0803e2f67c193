#include "shell/ui/NodeDrawDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

#include "model/LinkPath.h"
#include "model/Node.h"
#include "model/NodePaths.h"
#include "model/ui/NodeTreeModel.h"

namespace tavlo {

namespace {

const QColor kUnfocusedSelection(192, 192, 192);
// Silver is light in every palette: the text on it is dark.
const QColor kTextOnSilver(Qt::black);

// The colour percent of the way from one colour to another; halfway from black to white
// is the grey 128.
QColor Toward(const QColor& from, const QColor& to, int percent) {
    const auto mix = [percent](int a, int b) {
        return (a * (100 - percent) + b * percent + 50) / 100;
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

}  // namespace

TNodeDrawDelegate::TNodeDrawDelegate(TNodeTree& tree, std::function<bool()> treeHasFocus,
                                     QObject* parent)
    : QStyledItemDelegate(parent), tree_(tree), treeHasFocus_(std::move(treeHasFocus)) {}

TNodeDrawDelegate::Look TNodeDrawDelegate::LookOf(TNode* node, bool selected,
                                                  const QPalette& palette) const {
    Look look;
    if (!treeHasFocus_()) {
        if (selected) {
            look.background = kUnfocusedSelection;
            look.text = kTextOnSilver;
        }
        return look;
    }
    if (!node || !LeadsNowhere(node)) return look;
    // Grey on the selection's colour would vanish: a dimmer selection text reads there.
    look.text = selected ? Toward(palette.color(QPalette::HighlightedText),
                                  palette.color(QPalette::Highlight), 30)
                         : Toward(palette.color(QPalette::Text), palette.color(QPalette::Base), 50);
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
    const Look look = LookOf(NodeTreeModel::NodeOf(index), option->state & QStyle::State_Selected,
                             option->palette);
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

bool TNodeDrawDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString name = index.data(Qt::DisplayRole).toString();
    if (sizeHint(option, index).width() > option.rect.width())
        QToolTip::showText(event->globalPos(), name, view);
    else
        QToolTip::hideText();
    return true;
}

}  // namespace tavlo
