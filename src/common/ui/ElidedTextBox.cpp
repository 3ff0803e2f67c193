#include "common/ui/ElidedTextBox.h"

#include <QFocusEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tavlo {

TElidedTextBox::TElidedTextBox(Qt::TextElideMode mode, const QString& name, QWidget* parent)
    : QLineEdit(parent), mode_(mode) {
    setObjectName(name);
    setReadOnly(true);
    setFrame(false);
    // The parent's background shows through, as under a label.
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
}

void TElidedTextBox::SetFullText(const QString& text) {
    full_ = text;
    setToolTip(text);
    ShowFitting();
}

void TElidedTextBox::ShowFitting() {
    // Until it is laid out the box has no width of its own to fit.
    if (hasFocus() || !isVisible()) {
        setText(full_);
    } else {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        const QMargins margins = textMargins();
        // The box keeps a small margin of its own on each side of the text.
        const int width = room.width() - margins.left() - margins.right() - 4;
        setText(fontMetrics().elidedText(full_, mode_, width));
    }
    setCursorPosition(0);
}

void TElidedTextBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    ShowFitting();
}

void TElidedTextBox::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    ShowFitting();
}

void TElidedTextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    ShowFitting();
}

void TElidedTextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu opening over the box takes the focus for a moment; keep the selection then.
    if (event->reason() != Qt::PopupFocusReason) ShowFitting();
}

}  // namespace tavlo
