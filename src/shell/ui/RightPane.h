#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;
class QSplitter;
class QTextEdit;
class QTreeWidgetItem;

namespace tavlo {

class PersonInterface;
class RoleIconList;
class TNode;
class TElidedTextBox;
class TQvBannerPicture;
class TlstRelativelyLink;

// The right pane of the main window: what the selected node carries. Its icon, name,
// link path and description, and below them the node's further links; a splitter
// between the description and the links lets the person share the height.
class TRightPane : public QWidget {
    Q_OBJECT

  public:
    // person: who chooses the picture the banner imports.
    TRightPane(const RoleIconList& icons, PersonInterface& person, QWidget* parent = nullptr);

    TQvBannerPicture* Banner() const { return imgRightviewTop_; }
    TlstRelativelyLink* Links() const { return lstRelativelyLink_; }
    QSplitter* DescriptionLinksSplitter() const { return splitDescriptionLinks_; }

    // Shows the node's own link and lists its further links; none empties the pane.
    void ShowNode(TNode* node);
    // Shows one further link of the node, the row of the links list that holds it.
    void ShowLink(TNode* node, QTreeWidgetItem* row);

  private:
    QWidget* MakeNodeArea();
    QWidget* MakeDescriptionArea();
    QWidget* MakeLinksArea();
    // The prompt and path box for a link path; empty text empties both.
    void ShowPath(const QString& path);
    void ShowIcon(const QIcon& icon);

    const RoleIconList& icons_;
    TQvBannerPicture* imgRightviewTop_;
    QLabel* imgNodeIco_ = nullptr;
    TElidedTextBox* lblNodeName_ = nullptr;
    QLabel* lblFilePathPrompt_ = nullptr;
    TElidedTextBox* lblFilePath_ = nullptr;
    QTextEdit* memFileDescibe_ = nullptr;
    TlstRelativelyLink* lstRelativelyLink_ = nullptr;
    QSplitter* splitDescriptionLinks_ = nullptr;
};

}  // namespace tavlo
