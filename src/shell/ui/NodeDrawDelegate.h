#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

namespace tavlo {

class TNode;
class TNodeTree;

// Draws the nodes of the main tree. The selection stays visible in silver while the tree
// lacks the focus; while it has the focus, node links whose target is gone and local
// links that lead nowhere are drawn in grey.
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
    Look LookOf(TNode* node, bool selected) const;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    bool LeadsNowhere(TNode* node) const;

    TNodeTree& tree_;
    std::function<bool()> treeHasFocus_;
};

}  // namespace tavlo
