/*
 * Runs the set-password command on a real package in a temporary folder. A callback takes the
 * place of the dialog's event loop: it receives the form, fills and submits it, and hands its
 * result back to the command. The tests then compare three things that have to agree: the texts
 * shown to the person, the password that open_ holds, and what the package files accept. A refused
 * attempt must leave the last two as they were and the form open.
 */
#include "packages/ui/SetPasswordDialog.h"

#include "packages/OpenPackage.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

#include "shell/ShellTestSupport.h"
#include "storage/EncryptedDatabase.h"
#include "storage/PackagePath.h"
#include "storage/PasswordChange.h"
#include "storage/PasswordTrial.h"
#include "storage/StorageTestSupport.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::ScriptedPerson;

// The members follow the order in which Submit fills the boxes, so {{}, "Abc1", "Abc1"} leaves the
// old password empty.
struct Typed {
    QString oldPassword, newPassword, confirmation;
};

void Submit(TfrmSetDataBasePassword& dialog, const Typed& typed) {
    dialog.edtOldPassword()->setText(typed.oldPassword);
    dialog.edtNewPassword()->setText(typed.newPassword);
    dialog.edtConfirmPassword()->setText(typed.confirmation);
    dialog.btnOK()->click();
}

class SetPasswordDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program_.isValid() && package_.isValid());
        ASSERT_TRUE(test::WritePackage(package_.path(), {QStringLiteral("Songs")}));
        open_.SetFolder(package_.path());
    }

    // As after a log-on with the password.
    void ProtectWith(const QString& password) {
        // Changes the files directly, without the dialog, from no password to this one. open_ has
        // to be told as well, or it would go on holding an empty password for a package that is
        // now protected.
        ASSERT_TRUE(ChangePasswordIn(package_.path(), QString(), password, person_));
        open_.SetPassword(password);
        person_.ClearTexts();
    }
    // Whether the package opens with this password and with no other.
    bool OpensWith(const QString& password) const {
        // Two trials: the given password must be accepted, and opening without a password must
        // fail. The second rules out a package that is not protected at all.
        return TryPackagePassword(package_.path(), password).Ok() &&
               !OpensWithoutPassword(package_.path());
    }
    // Runs the command with the person acting as told; whether the dialog closed.
    bool Run(const std::function<void(TfrmSetDataBasePassword&)>& act) {
        bool closed = false;
        SetDataBasePassword(open_, person_, nullptr, [&](QDialog& dialog) {
            auto& form = dynamic_cast<TfrmSetDataBasePassword&>(dialog);
            form.show();
            act(form);
            // Both halves count: reject() hides the form too but leaves the result Rejected, and a
            // refused submit leaves it visible. The form must have been shown above for its
            // visibility to mean anything.
            closed = !form.isVisible() && form.result() == QDialog::Accepted;
            return form.result();
        });
        return closed;
    }

    QTemporaryDir program_;
    test::ScopedProgramFolder programFolder_{program_.path()};
    QTemporaryDir package_;
    ScriptedPerson person_;
    OpenPackage open_;
};

TEST_F(SetPasswordDialogTest, WithoutAPasswordTheOldRowIsHiddenAndANewOneIsSet) {
    EXPECT_TRUE(Run([&](TfrmSetDataBasePassword& form) {
        EXPECT_EQ(form.windowTitle(), "Set password");
        EXPECT_FALSE(form.OldPasswordShown());
        EXPECT_FALSE(form.edtOldPassword()->isVisible());
        EXPECT_EQ(form.labPrompt()->text(), "Data path: " + package_.path() + "/Tavlo");
        EXPECT_EQ(form.labPrompt()->toolTip(), form.labPrompt()->text());
        EXPECT_TRUE(form.labPrompt()->isReadOnly());
        EXPECT_EQ(form.edtNewPassword()->echoMode(), QLineEdit::Password);
        Submit(form, {{}, "Abc1", "Abc1"});
    }));
    EXPECT_EQ(person_.Texts(), QStringList({"The password was set.\nPackage: " + package_.path()}));
    EXPECT_EQ(open_.Password(), "Abc1");
    EXPECT_TRUE(OpensWith("Abc1"));
    EXPECT_FALSE(OpensWithoutPassword(package_.path()));
}

TEST_F(SetPasswordDialogTest, RefusedNewPasswordsEmptyEveryBoxAndStay) {
    // Abc1 against Abc2 fails as unequal. The two empty boxes are equal, but with no password set
    // there is nothing to remove, so they are refused as well.
    const struct {
        const char* name;
        Typed typed;
        const char* message;
    } cases[] = {
        {"Mismatch", {{}, "Abc1", "Abc2"}, "Passwords are not identical,please input again!"},
        {"EmptyWhileNoneIsSet", {{}, "", ""}, "Inputted password can't be empty"},
    };
    for (const auto& c : cases) {
        person_.ClearTexts();
        EXPECT_FALSE(Run([&](TfrmSetDataBasePassword& form) {
            Submit(form, c.typed);
            EXPECT_TRUE(form.isVisible()) << c.name;
            EXPECT_EQ(form.edtNewPassword()->text(), "") << c.name;
            EXPECT_EQ(form.edtConfirmPassword()->text(), "") << c.name;
            // A refused submit keeps the form open, so the callback has to end it itself; Run then
            // returns false.
            form.reject();
        }));
        EXPECT_EQ(person_.Texts(), QStringList({c.message})) << c.name;
        EXPECT_EQ(person_.AllShown().front().icon, PersonInterface::Icon::Warning) << c.name;
        EXPECT_TRUE(OpensWithoutPassword(package_.path())) << c.name;
        EXPECT_EQ(open_.Password(), "") << c.name;
    }
}

TEST_F(SetPasswordDialogTest, AWrongOldPasswordChangesNothing) {
    ProtectWith(QStringLiteral("Old1"));
    const QString data = PackageFile(package_.path(), QStringLiteral("Data.mdb"));
    // New1 is typed the same twice, so the old password is the only ground for refusing. An empty
    // one is treated like a wrong one, with the same message.
    const struct {
        const char* name;
        const char* oldPassword;
    } cases[] = {{"Wrong", "Old2"}, {"Empty", ""}};
    for (const auto& c : cases) {
        person_.ClearTexts();
        EXPECT_FALSE(Run([&](TfrmSetDataBasePassword& form) {
            EXPECT_TRUE(form.OldPasswordShown());
            Submit(form, {QString::fromLatin1(c.oldPassword), "New1", "New1"});
            EXPECT_TRUE(form.isVisible()) << c.name;
            EXPECT_EQ(form.edtOldPassword()->text(), "") << c.name;
            EXPECT_EQ(form.edtNewPassword()->text(), "") << c.name;
            EXPECT_EQ(form.edtConfirmPassword()->text(), "") << c.name;
            form.reject();
        }));
        EXPECT_EQ(person_.Texts(), QStringList({"Setting password error!(" + data +
                                                ")\nThe old password is wrong."}))
            << c.name;
        EXPECT_EQ(open_.Password(), "Old1") << c.name;
        EXPECT_TRUE(OpensWith("Old1")) << c.name;
    }
}

TEST_F(SetPasswordDialogTest, TheRightOldPasswordChangesOrRemovesIt) {
    ProtectWith(QStringLiteral("Old1"));
    EXPECT_TRUE(Run([](TfrmSetDataBasePassword& form) { Submit(form, {"Old1", "New1", "New1"}); }));
    EXPECT_EQ(open_.Password(), "New1");
    EXPECT_TRUE(OpensWith("New1"));

    // The first run left New1 in force, so that is now the old password. Empty boxes remove a
    // password here, while the same input is refused when none is set.
    EXPECT_TRUE(Run([](TfrmSetDataBasePassword& form) { Submit(form, {"New1", "", ""}); }));
    EXPECT_EQ(open_.Password(), "");
    EXPECT_TRUE(OpensWithoutPassword(package_.path()));
    // The texts are not cleared between the two runs, so both headlines are there in order;
    // ProtectWith dropped its own.
    EXPECT_EQ(person_.Headlines(),
              QStringList({"The password was changed.", "The password was removed."}));
}

TEST_F(SetPasswordDialogTest, CancelChangesNothing) {
    EXPECT_FALSE(Run([](TfrmSetDataBasePassword& form) {
        // A matching pair that OK would accept, so nothing but reject() keeps it from being set.
        form.edtNewPassword()->setText("Abc1");
        form.edtConfirmPassword()->setText("Abc1");
        form.reject();
    }));
    EXPECT_TRUE(OpensWithoutPassword(package_.path()));
    EXPECT_EQ(open_.Password(), "");
}

}  // namespace
}  // namespace tavlo
