// A password set in the window opens the package in tavlo-cli, and one set with tavlo-cli
// opens it in the window: both take every printable character, typed as they are.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"
#include "packages/OpenPackage.h"
#include "packages/ui/LogOnDialog.h"
#include "packages/ui/PackageLogOn.h"
#include "packages/ui/SetPasswordDialog.h"
#include "shell/ShellTestSupport.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

// Punctuation, a space, letters of other scripts and a character outside the basic plane.
const QString kPassword = QStringLiteral("a-b! \u00e9\u20ac\u4e2d\U0001F600\"';");

// Types the text one character at a time, as a keyboard of any layout sends it.
void Type(QLineEdit& edit, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QString::fromUcs4(&c, 1));
        QCoreApplication::sendEvent(&edit, &press);
    }
}

QByteArray Line(const QString& text) {
    return text.toUtf8() + '\n';
}

// Production key-derivation limits throughout: tavlo-cli reads nothing weaker.
class PasswordAcrossProgramsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program_.isValid() && package_.isValid());
        ASSERT_TRUE(test::WritePackage(package_.path(), {QStringLiteral("Songs")}));
    }

    QTemporaryDir program_;
    test::ScopedProgramFolder programFolder_{program_.path()};
    QTemporaryDir package_;
    test::ScriptedPerson person_;
};

TEST_F(PasswordAcrossProgramsTest, SetInTheDialogOpensInTheCli) {
    OpenPackage open;
    open.SetFolder(package_.path());
    SetDataBasePassword(open, person_, nullptr, [&](QDialog& dialog) {
        auto& form = dynamic_cast<TfrmSetDataBasePassword&>(dialog);
        form.show();
        Type(*form.edtNewPassword(), kPassword);
        Type(*form.edtConfirmPassword(), kPassword);
        EXPECT_EQ(form.edtNewPassword()->text(), kPassword);
        form.btnOK()->click();
        return form.result();
    });
    ASSERT_EQ(open.Password(), kPassword) << person_.Texts().join('\n').toStdString();

    const test::CliRun run =
        test::RunCli({"show", package_.path(), "--json", "--password-stdin"}, Line(kPassword));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Songs"));
}

TEST_F(PasswordAcrossProgramsTest, SetInTheCliOpensInTheLogOnDialog) {
    const test::CliRun set =
        test::RunCli({"passwd", package_.path()}, '\n' + Line(kPassword) + Line(kPassword));
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_TRUE(set.err.contains("The password was set.")) << set.err.toStdString();

    LoginSettings settings;
    settings.run = [](QDialog& dialog) {
        auto& form = dynamic_cast<TfrmDataBaseLogin&>(dialog);
        form.show();
        Type(*form.edtPassword(), kPassword);
        form.btnOK()->click();
        return form.result();
    };
    const TLoginDataBase login(package_.path(), true, person_, settings);
    EXPECT_EQ(login.Status(), kOpenedWithPassword) << person_.Texts().join('\n').toStdString();
    EXPECT_EQ(login.Password(), kPassword);
}

}  // namespace
}  // namespace tavlo
