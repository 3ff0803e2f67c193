#pragma once

#include <QColor>
#include <QPalette>
#include <QStyledItemDelegate>
#include <functional>

namespace tavlo {

class TNode;
class TNodeTree;

// Draws the nodes of the main tree. The selection stays visible in silver while the tree
// lacks the focus; while it has the focus, node links whose target is gone and local
// links that lead nowhere are drawn in grey: halfway between the text and its background,
// so that they read in light and dark colours and on the selection too.
class TNodeDrawDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    // How a node differs from the style's own drawing; an invalid colour keeps the style's.
    struct Look {
        QColor text;
        QColor background;
    };

    TNodeDrawDelegate(TNodeTree& tree, std::function<bool()> treeHasFocus,
                      QObject* parent = nullptr);

    // Looks a node link's target up when it is not known yet.
    Look LookOf(TNode* node, bool selected, const QPalette& palette = QPalette()) const;

    // Shows a name too long for its row whole in a tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    bool LeadsNowhere(TNode* node) const;

    TNodeTree& tree_;
    std::function<bool()> treeHasFocus_;
};

}  // namespace tavlo
