/*
 * Builds a small tool window with four arrow buttons and passes clicks on to its owner. A button
 * reports its direction through arrowUsed_, a press on the window's own area runs
 * backgroundClicked_, and ShowDirections decides which arrows can be pressed. The window moves
 * nothing itself, so the owner has to call ShowDirections again when the allowed moves change.
 */
#include "editing/ui/LaynodeWindow.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QToolButton>

namespace tavlo {

namespace {

constexpr int kButtonSize = 24;

}  // namespace

// Both callbacks are called without a test for empty, so the owner must supply both.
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
    cross->setSizeConstraint(QLayout::SetFixedSize);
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
