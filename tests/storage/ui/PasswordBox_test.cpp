/*
 * Checks what MakePasswordBox does to a line edit: typed text is hidden, printable characters of
 * different scripts are taken, editing keys keep working, and control characters do not get in.
 * Each case prepares a fresh edit, acts on it through key events, insert or the clipboard, and
 * compares the text left in it. The widgets and the clipboard need a running QApplication.
 */
#include "storage/ui/PasswordBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace tavlo {
namespace {

// One row of the table: keys acts on an edit that holds before with the cursor at its end, and
// name identifies the row when the result differs from after.
struct KeyCase {
    const char* name;
    QString before;
    std::function<void(QLineEdit&)> keys;
    QString after;
};

// Types each character as a key press carrying its text, as a keyboard of any layout does.
void Type(QLineEdit& edit, const QString& text) {
    // This walks over UTF-16 units, so a character outside the basic plane would arrive as two
    // separate halves; the case for such a character uses insert instead.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&edit, &press);
    }
}

void Click(QLineEdit& edit, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&edit, key, modifiers);
}

TEST(PasswordBox, HidesWhatIsTyped) {
    QLineEdit edit;
    MakePasswordBox(edit);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
}

TEST(PasswordBox, TakesEveryPrintableCharacterAndKeepsEditingKeys) {
    const KeyCase cases[] = {
        {"LettersAndDigits", "", [](QLineEdit& e) { Type(e, "aZ09"); }, "aZ09"},
        {"PunctuationAndSpaces", "", [](QLineEdit& e) { Type(e, "a-b! c_d;e\"f'g\\"); },
         "a-b! c_d;e\"f'g\\"},
        {"AnyScript", "",
         [](QLineEdit& e) { Type(e, QStringLiteral("\u00e9x\u00df\u20ac\u05d0\u4e2d")); },
         QStringLiteral("\u00e9x\u00df\u20ac\u05d0\u4e2d")},
        {"OutsideTheBasicPlane", "ab", [](QLineEdit& e) { e.insert(QStringLiteral("\U0001F600")); },
         QStringLiteral("ab\U0001F600")},
        {"ControlCharacterDropped", "ab", [](QLineEdit& e) { e.insert(QStringLiteral("\u0007")); },
         "ab"},
        {"Backspace", "abc", [](QLineEdit& e) { Click(e, Qt::Key_Backspace); }, "ab"},
        {"LeftThenDelete", "abc",
         [](QLineEdit& e) {
             // From position 3 in "abc" the cursor moves to 2, so Delete takes the "c".
             Click(e, Qt::Key_Left);
             Click(e, Qt::Key_Delete);
         },
         "ab"},
        {"HomeThenType", "abc",
         [](QLineEdit& e) {
             Click(e, Qt::Key_Home);
             Type(e, "x");
         },
         "xabc"},
        {"EndAfterHome", "abc",
         [](QLineEdit& e) {
             Click(e, Qt::Key_Home);
             Click(e, Qt::Key_End);
             Type(e, "9");
         },
         "abc9"},
        {"SelectAllThenType", "abc",
         [](QLineEdit& e) {
             Click(e, Qt::Key_A, Qt::ControlModifier);
             Type(e, "z");
         },
         "z"},
        {"ShiftSelectionThenBackspace", "abcd",
         [](QLineEdit& e) {
             // Two steps to the left select "cd", which a single Backspace then removes.
             Click(e, Qt::Key_Left, Qt::ShiftModifier);
             Click(e, Qt::Key_Left, Qt::ShiftModifier);
             Click(e, Qt::Key_Backspace);
         },
         "ab"},
    };
    for (const KeyCase& c : cases) {
        QLineEdit edit;
        MakePasswordBox(edit);
        edit.setText(c.before);
        // Cursor positions count UTF-16 units, as size does, so for "abc" this is 3, behind the
        // last letter.
        edit.setCursorPosition(int(c.before.size()));
        c.keys(edit);
        EXPECT_EQ(edit.text(), c.after) << c.name;
    }
}

TEST(PasswordBox, PastedTextWithAControlCharacterIsRefusedWhole) {
    // An accepted paste gives "ab" followed by the clipboard text; a refused one leaves "ab" with
    // no part of the text added. A space is accepted, a tab or line break is not.
    const struct {
        const char* clipboard;
        const char* after;
    } cases[] = {
        {"Secret42", "abSecret42"}, {"pass word", "abpass word"}, {"p@ss\u00e9", "abp@ss\u00e9"},
        {"line\nbreak", "ab"},      {"tab\there", "ab"},          {"", "ab"},
    };
    for (const auto& c : cases) {
        QLineEdit edit;
        MakePasswordBox(edit);
        edit.setText(QStringLiteral("ab"));
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        Click(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.after)) << c.clipboard;
        // Paste through the edit's own command as well as through the key.
        edit.setText(QStringLiteral("ab"));
        // Passing false moves the cursor without selecting, so the paste appends instead of
        // replacing "ab".
        edit.end(false);
        edit.paste();
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.after)) << c.clipboard;
    }
}

}  // namespace
}  // namespace tavlo
