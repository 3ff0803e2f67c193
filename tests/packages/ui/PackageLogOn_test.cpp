/*
 * Checks how a package is logged on to, with and without a password. TLoginDataBase does the whole
 * log-on in its constructor, and a test reads the status, path and password from it afterwards.
 * When a dialog is needed, the constructor calls the runner in its settings; Drive supplies one
 * that shows the form and performs the test's steps inside that call. The fixture keeps one
 * encrypted and one plain package, and records which folders are reported as recent.
 */
#include "packages/ui/PackageLogOn.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

#include "packages/Options.h"
#include "shell/ShellTestSupport.h"
#include "storage/PasswordChange.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::ScriptedPerson;

// Shows the log-on dialog without a nested event loop and lets the test act in it.
ModalRunner Drive(std::function<void(TfrmDataBaseLogin&)> steps, int* shown = nullptr) {
    // The steps are moved into the returned function, since it runs after Drive has returned. The
    // counter is held as a plain pointer, so the caller's variable must outlive the log-on.
    return [steps = std::move(steps), shown](QDialog& dialog) {
        if (shown) ++*shown;
        auto* form = qobject_cast<TfrmDataBaseLogin*>(&dialog);
        EXPECT_NE(form, nullptr);
        // The cast to int is needed because the lambda's return type is deduced, and
        // QDialog::result returns int.
        if (!form) return int(QDialog::Rejected);
        form->show();
        steps(*form);
        return form->result();
    };
}

// On return the click has been fully handled: the form is closed if the log-on worked, or still
// visible and ready for another try.
void Enter(TfrmDataBaseLogin& form, const QString& password) {
    form.edtPassword()->setText(password);
    form.btnOK()->click();
}

class LoginTest : public ::testing::Test {
  protected:
    // The packages must be written before one can be encrypted. Only package_ gets a password
    // here; other_ stays plain unless a test encrypts it.
    void SetUp() override {
        ASSERT_TRUE(program_.isValid() && package_.isValid() && other_.isValid());
        ASSERT_TRUE(test::WritePackage(package_.path(), {QStringLiteral("Songs")}));
        ASSERT_TRUE(test::WritePackage(other_.path(), {QStringLiteral("Films")}));
        savedOptions_ = Options();
        Encrypt(package_.path(), QStringLiteral("Right1"));
        person_.ClearTexts();  // the change's confirmation
    }
    void TearDown() override { Options() = savedOptions_; }

    void Encrypt(const QString& folder, const QString& password) {
        // The empty old password stands for a package that has none yet, so each folder can go
        // through this helper only once.
        ASSERT_TRUE(ChangePasswordIn(folder, QString(), password, person_));
    }
    LoginSettings Settings(ModalRunner run) {
        LoginSettings settings;
        settings.run = std::move(run);
        // Collects the reported folders in recent_ exactly as they come, duplicates included.
        settings.addRecent = [this](const QString& folder) { recent_ << folder; };
        return settings;
    }

    // Members are built in this order: programFolder_ needs the path of program_, and the folders
    // must exist before SetUp writes to them.
    QTemporaryDir program_;
    test::ScopedProgramFolder programFolder_{program_.path()};
    QTemporaryDir package_;
    QTemporaryDir other_;
    ScriptedPerson person_;
    QStringList recent_;
    TQvOptions savedOptions_;
};

TEST_F(LoginTest, APlainPackageOpensWithoutADialog) {
    int shown = 0;
    // The steps do nothing, because the runner should not be called at all; the counter staying at
    // 0 proves that it was not.
    const TLoginDataBase login(other_.path(), true, person_, Settings(Drive([](auto&) {}, &shown)));
    EXPECT_EQ(login.Status(), kOpenedWithoutAsking);
    EXPECT_EQ(login.Path(), other_.path());
    EXPECT_EQ(login.Password(), "");
    EXPECT_EQ(shown, 0);
    // Opening without a dialog does not report the folder as recent, unlike the log-on with a
    // password in the next test.
    EXPECT_TRUE(recent_.isEmpty());
}

TEST_F(LoginTest, AWrongPasswordKeepsTheDialogUntilTheRightOne) {
    const TLoginDataBase login(
        package_.path(), true, person_, Settings(Drive([&](TfrmDataBaseLogin& form) {
            EXPECT_EQ(form.windowTitle(), "Tavlo 1.2 logging on");
            EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
            // The second constructor argument is true here, which hides the path field and its
            // Browse button and shows the path as fixed text instead.
            EXPECT_FALSE(form.PathRowShown());
            EXPECT_FALSE(form.edtPath()->isVisible());
            EXPECT_FALSE(form.btnBrowse()->isVisible());
            EXPECT_TRUE(form.edtAppearPath()->isVisible());
            EXPECT_EQ(form.edtAppearPath()->text(), "Logging on: " + package_.path());
            EXPECT_EQ(form.edtAppearPath()->toolTip(), "Logging on: " + package_.path());
            EXPECT_EQ(form.labPassword()->text(), "Password:");
            EXPECT_EQ(form.chkSetDefultOpened()->text(), "Setting default Startup.");
            EXPECT_FALSE(form.labPrompt()->isVisible());  // data access is available
            EXPECT_EQ(form.edtPassword()->echoMode(), QLineEdit::Password);

            // A wrong password leaves the dialog open with the field cleared, so the right one can
            // be entered in the same run.
            Enter(form, QStringLiteral("Wrong1"));
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.edtPassword()->text(), "");
            // The cause goes under the message: a wrong password, not a damaged file.
            EXPECT_EQ(person_.Texts(),
                      QStringList({"Database connected error!\nWrong password for " +
                                   package_.path() + "/Tavlo/Data.mdb"}));
            // The last message shown is the one for the wrong password, and it must carry the
            // warning icon.
            EXPECT_EQ(person_.AllShown().back().icon, PersonInterface::Icon::Warning);
            Enter(form, QStringLiteral("Right1"));
            EXPECT_FALSE(form.isVisible());
        })));
    EXPECT_EQ(login.Status(), kOpenedWithPassword);
    EXPECT_EQ(login.Password(), "Right1");
    EXPECT_EQ(login.Path(), package_.path());
    EXPECT_EQ(recent_, QStringList({package_.path()}));
}

TEST_F(LoginTest, GivingUpLeavesNoPassword) {
    // Pressing Cancel and rejecting the dialog directly must end the same way.
    const struct {
        const char* name;
        std::function<void(TfrmDataBaseLogin&)> giveUp;
    } cases[] = {
        {"Cancel", [](TfrmDataBaseLogin& form) { form.btnCancel()->click(); }},
        {"EscOrClose", [](TfrmDataBaseLogin& form) { form.reject(); }},
    };
    for (const auto& c : cases) {
        const TLoginDataBase login(package_.path(), true, person_,
                                   Settings(Drive([&](TfrmDataBaseLogin& form) {
                                       // A wrong password is tried first, so that a leftover of
                                       // the typed text would show up in Password.
                                       Enter(form, QStringLiteral("Wrong1"));
                                       c.giveUp(form);
                                   })));
        EXPECT_EQ(login.Status(), kLoginGivenUp) << c.name;
        EXPECT_EQ(login.Password(), "") << c.name;
    }
    // Neither round opened the package, so no folder was reported.
    EXPECT_TRUE(recent_.isEmpty());
}

TEST_F(LoginTest, WithThePathRowAnotherPackageMayBeTypedOrBrowsed) {
    // The two packages get different passwords, so a log-on with "Other2" can only succeed on
    // other_ and not on the package passed in.
    Encrypt(other_.path(), QStringLiteral("Other2"));
    const TLoginDataBase typed(package_.path(), false, person_,
                               Settings(Drive([&](TfrmDataBaseLogin& form) {
                                   EXPECT_TRUE(form.edtPath()->isVisible());
                                   EXPECT_FALSE(form.edtAppearPath()->isVisible());
                                   EXPECT_EQ(form.edtPath()->text(), package_.path());
                                   EXPECT_EQ(form.labPath()->text(), "Logging on:");
                                   EXPECT_EQ(form.btnBrowse()->text(), "Browse...");
                                   // The blanks around the typed path must be trimmed, as Path is
                                   // later compared with the bare folder.
                                   form.edtPath()->setText("  " + other_.path() + " ");
                                   Enter(form, QStringLiteral("Other2"));
                               })));
    EXPECT_EQ(typed.Status(), kOpenedWithPassword);
    EXPECT_EQ(typed.Path(), other_.path());
    EXPECT_EQ(typed.Password(), "Other2");

    // The chooser returns the Tavlo subfolder, and the field must show the package folder above
    // it.
    person_.AnswerFolder(other_.path() + "/Tavlo");
    const TLoginDataBase browsed(package_.path(), false, person_,
                                 Settings(Drive([&](TfrmDataBaseLogin& form) {
                                     form.btnBrowse()->click();
                                     EXPECT_EQ(form.edtPath()->text(), other_.path());
                                     Enter(form, QStringLiteral("Other2"));
                                 })));
    EXPECT_EQ(browsed.Path(), other_.path());
    EXPECT_TRUE(person_.Texts().contains("Please select the path of imported file package:"));
    // One entry comes from the typed log-on and one from the browsed log-on.
    EXPECT_EQ(recent_, QStringList({other_.path(), other_.path()}));
}

TEST_F(LoginTest, ATypedFolderWithoutPasswordDoesNotTakeTheTypedText) {
    const TLoginDataBase login(package_.path(), false, person_,
                               Settings(Drive([&](TfrmDataBaseLogin& form) {
                                   // In this test other_ has no password, so whatever is typed
                                   // cannot be its password.
                                   form.edtPath()->setText(other_.path());
                                   Enter(form, QStringLiteral("Typed1"));
                               })));
    // The status says that the log-on went through the dialog, even though the opened package
    // needs no password; Password stays empty to reflect that.
    EXPECT_EQ(login.Status(), kOpenedWithPassword);
    EXPECT_EQ(login.Path(), other_.path());
    EXPECT_EQ(login.Password(), "");
}

TEST_F(LoginTest, ATypedFolderWithoutAPackageIsRefused) {
    const TLoginDataBase login(package_.path(), false, person_,
                               Settings(Drive([&](TfrmDataBaseLogin& form) {
                                   // The folder does not exist, so the message names the missing
                                   // data file instead of a wrong password.
                                   form.edtPath()->setText(program_.path() + "/nothing");
                                   Enter(form, QStringLiteral("Right1"));
                                   EXPECT_TRUE(form.isVisible());
                                   // The refused form is still open, and rejecting it ends the
                                   // log-on as given up.
                                   form.reject();
                               })));
    EXPECT_EQ(login.Status(), kLoginGivenUp);
    EXPECT_EQ(person_.Texts(), QStringList({"Database connected error!\nNo file " +
                                            program_.path() + "/nothing/Tavlo/Data.mdb"}));
}

TEST_F(LoginTest, SettingDefaultStartupStoresTheFolderWhateverTheOutcome) {
    // The cases cover both forms of the path row and a failed log-on; the default folder must be
    // stored in all three.
    const struct {
        const char* name;
        bool hidePathRow;
        const char* password;
        LoginStatus status;
    } cases[] = {
        {"HiddenRowRight", true, "Right1", kOpenedWithPassword},
        {"ShownRowRight", false, "Right1", kOpenedWithPassword},
        {"WrongThenGiveUp", true, "Wrong1", kLoginGivenUp},
    };
    for (const auto& c : cases) {
        // Each round starts with no file and an empty path in memory, so a value from the round
        // before cannot satisfy the checks.
        QFile::remove(DefaultOptionsFilePath());
        Options().sPathOfOpenDataBase.clear();
        const TLoginDataBase login(package_.path(), c.hidePathRow, person_,
                                   Settings(Drive([&](TfrmDataBaseLogin& form) {
                                       form.chkSetDefultOpened()->setChecked(true);
                                       Enter(form, QString::fromLatin1(c.password));
                                       // The right password has already closed the form; only the
                                       // wrong one leaves it visible, and rejecting it then ends
                                       // the run.
                                       if (form.isVisible()) form.reject();
                                   })));
        EXPECT_EQ(login.Status(), c.status) << c.name;
        EXPECT_EQ(Options().sPathOfOpenDataBase, package_.path()) << c.name;
        // Memory and file are checked separately: this object gets its path only from the file.
        TQvOptions stored;
        stored.Read(DefaultOptionsFilePath());
        EXPECT_EQ(stored.sPathOfOpenDataBase, package_.path()) << c.name;
    }
}

TEST_F(LoginTest, OneDialogIsKnownToBeOpen) {
    EXPECT_FALSE(TfrmDataBaseLogin::IsAnyOpen());
    const TLoginDataBase login(package_.path(), true, person_,
                               Settings(Drive([](TfrmDataBaseLogin& form) {
                                   EXPECT_TRUE(TfrmDataBaseLogin::IsAnyOpen());
                                   form.reject();
                               })));
    // The login object still exists at this point, so the answer depends on the dialog and not on
    // the log-on result.
    EXPECT_FALSE(TfrmDataBaseLogin::IsAnyOpen());
}

}  // namespace
}  // namespace tavlo
