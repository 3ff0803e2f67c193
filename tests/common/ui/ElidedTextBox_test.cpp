/*
 * Checks a box that shortens its text to its width, while the tooltip and, with the focus, the box
 * itself give the whole text. Each test builds a ShownBox, sets the text and compares what the box
 * shows as mode, focus or width changes. The window is really shown, since width and focus depend
 * on it.
 */
#include "common/ui/ElidedTextBox.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace tavlo {
namespace {

// Too wide for the narrow windows, yet it fits in one 2000 pixels wide.
const QString kLongPath = QStringLiteral(
    "/home/someone/Documents/Projects/2026/Very long folder name that goes on and on/"
    "Another folder deeper down/report-final.pdf");

// A box in a shown window of the given width.
struct ShownBox {
    explicit ShownBox(Qt::TextElideMode mode, int width = 240) {
        window.resize(width, 80);
        // The window is the parent of both widgets and deletes them, so the plain pointers are
        // valid as long as this struct.
        box = new TElidedTextBox(mode, QStringLiteral("box"), &window);
        other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        // Not an ASSERT, which cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // As in the main window, something else has the focus.
        other->setFocus();
    }
    QWidget window;
    TElidedTextBox* box;
    QWidget* other;
};

TEST(ElidedTextBox, ALongTextShowsWithAnEllipsisAndWholeInItsTooltip) {
    const struct {
        Qt::TextElideMode mode;
        bool keepsStart;
        bool keepsEnd;
    } cases[] = {{Qt::ElideRight, true, false}, {Qt::ElideMiddle, true, true}};
    for (const auto& c : cases) {
        ShownBox shown(c.mode);
        shown.box->SetFullText(kLongPath);
        const QString text = shown.box->text();
        // U+2026 is the ellipsis as one character, not three dots.
        EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
        EXPECT_EQ(text.startsWith(QStringLiteral("/home/some")), c.keepsStart);
        EXPECT_EQ(text.endsWith(QStringLiteral("final.pdf")), c.keepsEnd);
        EXPECT_LE(shown.box->fontMetrics().horizontalAdvance(text), shown.box->width());
        EXPECT_EQ(shown.box->toolTip(), kLongPath);
        EXPECT_EQ(shown.box->FullText(), kLongPath);
    }
}

TEST(ElidedTextBox, AShortTextShowsAsItIs) {
    ShownBox shown(Qt::ElideMiddle);
    shown.box->SetFullText(QStringLiteral("/home/a.txt"));
    EXPECT_EQ(shown.box->text(), "/home/a.txt");
    shown.box->SetFullText(QString());
    EXPECT_EQ(shown.box->text(), "");
}

TEST(ElidedTextBox, WithTheFocusTheWholeTextCanBeCopied) {
    ShownBox shown(Qt::ElideMiddle);
    shown.box->SetFullText(kLongPath);
    shown.window.activateWindow();
    // A widget has the focus only in the active window, so activation must be complete before
    // hasFocus is checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    shown.box->setFocus();
    ASSERT_TRUE(shown.box->hasFocus());
    EXPECT_EQ(shown.box->text(), kLongPath);
    shown.box->selectAll();
    EXPECT_EQ(shown.box->selectedText(), kLongPath);
    // Losing the focus must shorten the text again.
    shown.other->setFocus();
    EXPECT_NE(shown.box->text(), kLongPath);
}

TEST(ElidedTextBox, AWiderBoxShowsMoreOfTheText) {
    ShownBox shown(Qt::ElideRight, 200);
    shown.box->SetFullText(kLongPath);
    const qsizetype narrow = shown.box->text().size();
    shown.window.resize(2000, 80);
    // The layout may pass the new size on later, so wait for the box itself to grow before reading
    // its text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.box->width() > 1000; }));
    EXPECT_EQ(shown.box->text(), kLongPath);
    EXPECT_GT(shown.box->text().size(), narrow);
}

}  // namespace
}  // namespace tavlo
