#include "editing/ui/LaynodeWindow.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace tavlo {

namespace {

constexpr int kButtonSize = 24;
// The title bar holds the window's icon and the title beside the boxes a window manager
// adds, some whatever the window asks for (minimise and maximise among them), and its
// margins: room for all of them, each box about as wide as the bar is high.
constexpr int kTitleBarBoxes = 5;

}  // namespace

TfrmLayNode::TfrmLayNode(QWidget* owner, ArrowUsed arrowUsed,
                         std::function<void()> backgroundClicked)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      arrowUsed_(std::move(arrowUsed)),
      backgroundClicked_(std::move(backgroundClicked)) {
    setObjectName(QStringLiteral("frmLayNode"));
    setWindowTitle(QStringLiteral("Lay"));
    spdBtnUp = MakeArrow(QStringLiteral("spdBtnUp"), Qt::UpArrow, Arrow::Up);
    spdBtnDown = MakeArrow(QStringLiteral("spdBtnDown"), Qt::DownArrow, Arrow::Down);
    spdBtnLeft = MakeArrow(QStringLiteral("spdBtnLeft"), Qt::LeftArrow, Arrow::Left);
    spdBtnRight = MakeArrow(QStringLiteral("spdBtnRight"), Qt::RightArrow, Arrow::Right);
    auto* cross = new QGridLayout(this);
    cross->addWidget(spdBtnUp, 0, 1);
    cross->addWidget(spdBtnLeft, 1, 0);
    cross->addWidget(spdBtnRight, 1, 2);
    cross->addWidget(spdBtnDown, 2, 1);
    // The cross keeps its size in the middle of a window that its title may widen.
    cross->setAlignment(Qt::AlignCenter);
    const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int titled = fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarBoxes * bar;
    const QSize crossSize = cross->sizeHint();
    setFixedSize(std::max(crossSize.width(), titled), crossSize.height());
    ShowDirections({});
}

QToolButton* TfrmLayNode::MakeArrow(const QString& name, Qt::ArrowType type, Arrow arrow) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setArrowType(type);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setFocusPolicy(Qt::NoFocus);
    // The lambda copies arrow, which would otherwise be gone once MakeArrow returns.
    connect(button, &QToolButton::clicked, this, [this, arrow] { arrowUsed_(arrow); });
    return button;
}

void TfrmLayNode::ShowDirections(const LayDirections& directions) {
    spdBtnUp->setEnabled(directions.up);
    spdBtnDown->setEnabled(directions.down);
    spdBtnLeft->setEnabled(directions.left);
    spdBtnRight->setEnabled(directions.right);
}

void TfrmLayNode::mousePressEvent(QMouseEvent* event) {
    backgroundClicked_();
    event->accept();
}

// Qt sends this event in place of the second press of a double click, so quick clicks each run the
// callback.
void TfrmLayNode::mouseDoubleClickEvent(QMouseEvent* event) {
    backgroundClicked_();
    event->accept();
}

}  // namespace tavlo
