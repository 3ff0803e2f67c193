/*
 * Builds a column of banner, node area and a splitter holding description over links, then fills
 * it on request. The constructor calls the three Make methods once, and they set the widget
 * pointers that ShowNode and ShowLink use unchecked. ShowNode fills the upper fields from a node's
 * first link and refills the links list. ShowLink overwrites those same fields from one row of
 * that list and leaves the list alone, so its row has to come from the latest fill.
 */
#include "shell/ui/RightPane.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/ui/ElidedTextBox.h"
#include "model/Node.h"
#include "shell/Bannerpicture.h"
#include "shell/ui/LinksList.h"
#include "shell/ui/RoleIconList.h"

namespace tavlo {

namespace {

constexpr int kBannerHeight = 24;
constexpr int kNodeAreaHeight = 104;
constexpr int kLinksAreaHeight = 145;
constexpr int kNodeIconSize = 32;

const QString kLinkPathPrompt = QStringLiteral("Link Path:");

// The parent widget owns the caption. No pointer to it is kept, since its text is not changed
// afterwards.
QLabel* MakeCaption(const QString& name, const QString& text, QWidget* parent) {
    auto* caption = new QLabel(text, parent);
    caption->setObjectName(name);
    return caption;
}

}  // namespace

// The icon list is kept by reference and read at each ShowNode, so it must outlive the pane.
TRightPane::TRightPane(const RoleIconList& icons, PersonInterface& person, QWidget* parent)
    : QWidget(parent), icons_(icons), imgRightviewTop_(new TQvBannerPicture(this)) {
    setObjectName(QStringLiteral("panRightview"));
    imgRightviewTop_->setObjectName(QStringLiteral("imgRightviewTop"));
    imgRightviewTop_->setFixedHeight(kBannerHeight);
    imgRightviewTop_->EnableImport(person);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(imgRightviewTop_);
    layout->addWidget(MakeNodeArea());
    splitDescriptionLinks_ = new QSplitter(Qt::Vertical, this);
    splitDescriptionLinks_->setObjectName(QStringLiteral("splitDescriptionLinks"));
    // Dragging the handle can shrink the description or the links only to their minimum size, not
    // hide them.
    splitDescriptionLinks_->setChildrenCollapsible(false);
    splitDescriptionLinks_->addWidget(MakeDescriptionArea());
    splitDescriptionLinks_->addWidget(MakeLinksArea());
    // A taller pane gives its height to the description; the links keep theirs.
    splitDescriptionLinks_->setStretchFactor(0, 1);
    splitDescriptionLinks_->setStretchFactor(1, 0);
    splitDescriptionLinks_->setSizes({kLinksAreaHeight, kLinksAreaHeight});
    // The banner and the node area have fixed heights, so the splitter gets all the rest: a pane
    // 600 high leaves it 600 - 24 - 104 = 472.
    layout->addWidget(splitDescriptionLinks_, 1);
}

QWidget* TRightPane::MakeNodeArea() {
    auto* area = new QWidget(this);
    area->setFixedHeight(kNodeAreaHeight);
    imgNodeIco_ = new QLabel(area);
    imgNodeIco_->setObjectName(QStringLiteral("imgNodeIco"));
    // The fixed size keeps the name from shifting when a node has no icon or a smaller one.
    imgNodeIco_->setFixedSize(kNodeIconSize, kNodeIconSize);
    // Names are read from their start, paths from both ends.
    lblNodeName_ = new TElidedTextBox(Qt::ElideRight, QStringLiteral("lblNodeName"), area);
    QFont bold = lblNodeName_->font();
    bold.setBold(true);
    lblNodeName_->setFont(bold);
    auto* rule = new QFrame(area);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    lblFilePathPrompt_ = new QLabel(area);
    lblFilePathPrompt_->setObjectName(QStringLiteral("lblFilePathPrompt"));
    lblFilePath_ = new TElidedTextBox(Qt::ElideMiddle, QStringLiteral("lblFilePath"), area);

    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(imgNodeIco_, 0, 0);
    grid->addWidget(lblNodeName_, 0, 1);
    grid->addWidget(rule, 1, 0, 1, 2);
    grid->addWidget(lblFilePathPrompt_, 2, 0, 1, 2);
    grid->addWidget(lblFilePath_, 3, 0, 1, 2);
    // The icon column stays as narrow as its content and the name takes the remaining width; the
    // rows below span both columns.
    grid->setColumnStretch(1, 1);
    return area;
}

QWidget* TRightPane::MakeDescriptionArea() {
    auto* area = new QWidget(this);
    memFileDescibe_ = new QTextEdit(area);
    memFileDescibe_->setObjectName(QStringLiteral("memFileDescibe"));
    memFileDescibe_->setReadOnly(true);
    // A bar that is always there keeps the text width constant, so long and short descriptions
    // wrap alike.
    memFileDescibe_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->addWidget(
        MakeCaption(QStringLiteral("lblFileDescibe"), QStringLiteral("Description"), area));
    layout->addWidget(memFileDescibe_, 1);
    return area;
}

QWidget* TRightPane::MakeLinksArea() {
    auto* area = new QWidget(this);
    lstRelativelyLink_ = new TlstRelativelyLink(icons_, area);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->addWidget(
        MakeCaption(QStringLiteral("lblChildLinkFile"), QStringLiteral("Links"), area));
    layout->addWidget(lstRelativelyLink_, 1);
    return area;
}

// A null node and a node without links both end in empty strings for path and description, but the
// latter still shows its name and icon.
void TRightPane::ShowNode(TNode* node) {
    lblNodeName_->SetFullText(node ? node->Text() : QString());
    const LinkRecord* own = node ? node->FirstLink() : nullptr;
    ShowPath(own ? own->FPlaceName : QString());
    // Set as plain text, so markup in a description appears literally instead of being rendered.
    memFileDescibe_->setPlainText(own ? own->FileDescription : QString());
    ShowIcon(node ? icons_.IconOf(*node) : QIcon());
    lstRelativelyLink_->Fill(node);
}

// Unlike ShowNode, this needs a real node and row. A node named "Report" with a row at place 2 is
// titled "Report(Links2)".
void TRightPane::ShowLink(TNode* node, QTreeWidgetItem* row) {
    lblNodeName_->SetFullText(node->Text() + u'(' + QStringLiteral("Links") +
                              QString::number(lstRelativelyLink_->PlaceOf(row)) + u')');
    const LinkRecord* record = lstRelativelyLink_->RecordOf(row);
    ShowPath(record ? record->FPlaceName : QString());
    memFileDescibe_->setPlainText(record ? record->FileDescription : QString());
    // Reuses the icon the row already carries, so pane and list show the same one.
    ShowIcon(row->icon(0));
}

void TRightPane::ShowPath(const QString& path) {
    lblFilePathPrompt_->setText(path.isEmpty() ? QString() : kLinkPathPrompt);
    lblFilePath_->SetFullText(path);
}

void TRightPane::ShowIcon(const QIcon& icon) {
    // A null icon yields a null pixmap, which blanks the label and so removes the previous node's
    // icon.
    imgNodeIco_->setPixmap(icon.pixmap(kNodeIconSize, kNodeIconSize));
}

}  // namespace tavlo
