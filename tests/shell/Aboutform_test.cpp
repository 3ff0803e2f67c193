/*
 * Checks the link label and the about box that holds one, with a RecordingOpener in place of the
 * desktop, so a click leaves a URL to compare and starts no browser. Enter and Leave send pointer
 * events straight to a widget, which tests the colours without a real mouse. The label tests
 * settle colour, contrast and which clicks count. The box tests then follow a click from the label
 * in the box to the same opener and check size, closing and position.
 */
#include "shell/Aboutform.h"

#include <gtest/gtest.h>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ShellTestSupport.h"
#include "shell/Labellink.h"
#include "shell/Product.h"

namespace tavlo {
namespace {

using test::RecordingOpener;

// sendEvent delivers at once and does not take ownership, so the event may live on the stack and
// the caller can read the new colour straight after.
void Enter(QWidget* widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}

void Leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(LabelLink, ShowsItsAddressInBlueWithTheHandCursor) {
    RecordingOpener opener;
    TQvLabelLink label(QStringLiteral("www.example.org"), nullptr, opener.Get());
    EXPECT_EQ(label.text(), "www.example.org");
    EXPECT_EQ(label.Address(), "www.example.org");
    EXPECT_EQ(label.Color(), QColor(Qt::blue));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(opener.opened.empty());
}

TEST(LabelLink, TurnsRedWhileTheMouseIsOverIt) {
    RecordingOpener opener;
    TQvLabelLink label(QStringLiteral("www.example.org"), nullptr, opener.Get());
    Enter(&label);
    EXPECT_EQ(label.Color(), QColor(Qt::red));
    Leave(&label);
    EXPECT_EQ(label.Color(), QColor(Qt::blue));
}

TEST(LabelLink, ReadsOnADarkBackground) {
    RecordingOpener opener;
    QWidget dark;
    QPalette colours = dark.palette();
    colours.setColor(QPalette::Window, QColor(49, 54, 59));
    dark.setPalette(colours);
    // As a child of dark the label inherits its Window colour. Pure blue on this grey has a
    // contrast of only about 1.4 by the WCAG luminance formula, so the usual link colour would
    // fail here.
    TQvLabelLink label(QStringLiteral("www.example.org"), &dark, opener.Get());
    EXPECT_GE(test::Contrast(label.Color(), colours.color(QPalette::Window)), 3.0);
    Enter(&label);
    EXPECT_GE(test::Contrast(label.Color(), colours.color(QPalette::Window)), 3.0);
}

TEST(LabelLink, ClickOpensTheAddress) {
    const struct {
        const char* address;
        const char* opened;
    } cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"https://example.org/tavlo?page=1", "https://example.org/tavlo?page=1"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
    };
    for (const auto& c : cases) {
        RecordingOpener opener;
        TQvLabelLink label(QString::fromUtf8(c.address), nullptr, opener.Get());
        // The label is never shown or laid out, so it gets a size by hand. mouseClick aims at the
        // centre of the widget, here about (100, 10).
        label.resize(200, 20);
        QTest::mouseClick(&label, Qt::LeftButton);
        // Has to be an ASSERT, because the next line reads the first element.
        ASSERT_EQ(opener.opened.size(), 1u) << c.address;
        EXPECT_EQ(opener.opened[0], QUrl(QString::fromUtf8(c.opened))) << c.address;
    }
}

TEST(LabelLink, OtherButtonsAndReleasingOutsideOpenNothing) {
    RecordingOpener opener;
    TQvLabelLink label(QStringLiteral("www.example.org"), nullptr, opener.Get());
    label.resize(200, 20);
    QTest::mouseClick(&label, Qt::RightButton);
    // The press at (5, 5) is inside the 200 pixel wide label and the release at x = 500 is
    // outside, so a label that opened on the press alone would fail.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_TRUE(opener.opened.empty());
}

TEST(AboutBox, ShowsTitleAddressAndNotice) {
    RecordingOpener opener;
    TfrmAbout about(nullptr, opener.Get());
    EXPECT_EQ(about.windowTitle(), "Tavlo 1.2");
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);

    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Tavlo 1.2"));
    EXPECT_TRUE(texts.contains(kLegalNotice));
    // Stops the test on null, since the label is used right below.
    ASSERT_NE(about.AddressLabel(), nullptr);
    EXPECT_EQ(about.AddressLabel()->Address(), kProductAddress);

    about.AddressLabel()->resize(200, 20);
    QTest::mouseClick(about.AddressLabel(), Qt::LeftButton);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl(kProductAddress));
}

TEST(AboutBox, HasAFixedSizeAndOkClosesIt) {
    RecordingOpener opener;
    TfrmAbout about(nullptr, opener.Get());
    about.show();
    // Equal minimum and maximum sizes are what keeps a Qt window from being resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());

    const auto buttons = about.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "OK");
    EXPECT_TRUE(buttons[0]->isDefault());
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(AboutBox, IsCentredOnItsOwner) {
    QWidget owner;
    owner.setGeometry(40, 60, 700, 500);
    owner.show();
    // The window system places windows in its own time, so positions are compared only once both
    // windows are exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    RecordingOpener opener;
    TfrmAbout about(&owner, opener.Get());
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // The frame geometry includes the title bar and borders. The allowance below is on |dx| +
    // |dy|: an offset of (2, -1) gives 3 and passes, (3, 2) gives 5 and fails.
    const QPoint offset = about.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}

}  // namespace
}  // namespace tavlo
