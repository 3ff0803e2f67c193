/*
 * Checks how a password is asked for and judged, both when an open package is verified and when a
 * package is logged on to at start-up. Verification calls a PasswordAsker, which is either a
 * script of answers or the real dialog, and Result turns the outcome into text to compare. Dialog
 * tests pass a runner made by Drive, so their steps act on the form directly and finish before the
 * call under test returns. Verification compares with the password set on the OpenPackage, while
 * the log-on tests need the package on disk encrypted first.
 */
#include "shell/PasswordPrompt.h"

#include "packages/OpenPackage.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <deque>
#include <functional>

#include "ShellTestSupport.h"
#include "storage/EncryptedDatabase.h"
#include "storage/PasswordChange.h"
#include "storage/StorageTestSupport.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::ScriptedPerson;

// "verified", "not verified", or why the check failed.
QString Result(const Outcome<bool>& verified) {
    // The outcome itself is false only for a failure, such as a wrong password. A cancelled
    // question is a successful outcome that holds false, hence the two separate tests.
    if (!verified) return verified.Why().Text();
    return *verified ? QStringLiteral("verified") : QStringLiteral("not verified");
}

// Verifies with a check of its own.
Outcome<bool> Verify(const OpenPackage& package, PasswordAsker ask) {
    // The check lives for one call only, so nothing it remembers carries over to the next.
    PackagePasswordCheck check(std::move(ask));
    return check.Verify(package);
}

// Answers password questions from a script (nothing stands for Cancel) and records them.
struct ScriptedPasswords {
    // Used from the front, one for each question.
    std::deque<std::optional<QString>> answers;
    QStringList asked;

    // The returned function refers to this object, which must outlive it; answers may still be
    // filled in after the call.
    PasswordAsker Get() {
        return [this](const QString& folder) -> std::optional<QString> {
            asked << folder;
            // Running out of answers fails the test and then acts as Cancel, because front() on an
            // empty deque is undefined.
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected password question for " << folder.toStdString();
                return std::nullopt;
            }
            auto answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
};

class PasswordPromptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program_.isValid() && package_.isValid());
        ASSERT_TRUE(test::WritePackage(package_.path(), {QStringLiteral("Songs")}));
        open_.SetFolder(package_.path());
    }

    // Changes the package on disk only. A test that also verifies through open_ has to set the
    // password there itself.
    void Encrypt(const QString& password) {
        ASSERT_TRUE(ChangePasswordIn(package_.path(), QString(), password, person_));
    }

    QTemporaryDir program_;
    // Must stay below program_, because members are initialised in order of declaration and this
    // one needs its path.
    test::ScopedProgramFolder programFolder_{program_.path()};
    QTemporaryDir package_;
    OpenPackage open_;
    ScriptedPerson person_;
    ScriptedPasswords passwords_;
};

// One verification: the package's current password, the answers given in turn, and the expected
// text from Result.
struct VerifyCase {
    const char* name;
    QString current;
    std::deque<std::optional<QString>> answers;
    QString result;
};

class VerifyPasswordTest : public PasswordPromptTest,
                           public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyPasswordTest, OnlyThePackagesPasswordShowsTheWindow) {
    open_.SetPassword(GetParam().current);
    passwords_.answers = GetParam().answers;
    EXPECT_EQ(Result(Verify(open_, passwords_.Get())), GetParam().result);
    // Together with the failure on a missing answer, this pins the number of questions exactly:
    // fewer would leave answers over, more would find none.
    EXPECT_TRUE(passwords_.answers.empty());
    EXPECT_TRUE(person_.Texts().isEmpty());
}

// The wrong answer differs from the password only in the case of its first letter, so the
// comparison must be case-sensitive. An empty answer counts as a wrong password, not as a
// cancelled question.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyPasswordTest,
    ::testing::Values(
        VerifyCase{"NoPasswordAsksNothing", QString(), {}, "verified"},
        VerifyCase{"Right", "Right1", {QStringLiteral("Right1")}, "verified"},
        VerifyCase{
            "Wrong", "Right1", {QStringLiteral("right1")}, "You have entered an invalid password!"},
        VerifyCase{"Empty", "Right1", {QString()}, "You have entered an invalid password!"},
        VerifyCase{"Cancelled", "Right1", {std::nullopt}, "not verified"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordPromptTest, NoSecondQuestionWhileOneIsOpen) {
    open_.SetPassword(QStringLiteral("Right1"));
    QString nested;
    int questions = 0;
    // Starts without an asker because the asker has to refer to the check itself.
    PackagePasswordCheck check(nullptr);
    // A later start or a tray click arriving while the question is open.
    check.SetAsker([&](const QString&) -> std::optional<QString> {
        ++questions;
        // Verifies again from inside the open question. The inner call must return without asking,
        // or the asker would call itself without end.
        nested = Result(check.Verify(open_));
        return QStringLiteral("Right1");
    });
    EXPECT_EQ(Result(check.Verify(open_)), "verified");
    EXPECT_EQ(nested, "not verified");
    EXPECT_EQ(questions, 1);
    // Once answered, the next question may come.
    EXPECT_EQ(Result(check.Verify(open_)), "verified");
    // The count rises by one only: the nested call is turned away this time too.
    EXPECT_EQ(questions, 2);
}

// Shows the log-on dialog without a nested event loop and lets the test act in it.
ModalRunner Drive(std::function<void(TfrmDataBaseLogin&)> steps) {
    // The cast is to a reference, so any other kind of dialog throws instead of being driven
    // wrongly. The form is shown before the steps run, since they check what is visible, and the
    // result is whatever the clicked button or reject() left in it.
    return [steps = std::move(steps)](QDialog& dialog) {
        auto& form = dynamic_cast<TfrmDataBaseLogin&>(dialog);
        form.show();
        steps(form);
        return form.result();
    };
}

TEST_F(PasswordPromptTest, TheVerificationDialogAsksOnlyForThePassword) {
    open_.SetPassword(QStringLiteral("Right1"));
    const PasswordAsker ask = DialogPasswordAsker(
        nullptr, person_, Drive([&](TfrmDataBaseLogin& form) {
            // The package is already open, so its path is shown as text and cannot be chosen; the
            // start-up test expects the path field to be visible instead.
            EXPECT_FALSE(form.edtPath()->isVisible());
            EXPECT_FALSE(form.btnBrowse()->isVisible());
            EXPECT_FALSE(form.chkSetDefultOpened()->isVisible());
            EXPECT_FALSE(form.labPrompt()->isVisible());
            EXPECT_TRUE(form.edtAppearPath()->isVisible());
            EXPECT_EQ(form.edtAppearPath()->text(), "Logging on: " + package_.path());
            form.edtPassword()->setText(QStringLiteral("Right1"));
            form.btnOK()->click();
            // The click is handled at once, so the form is already closed here.
            EXPECT_FALSE(form.isVisible());
        }));
    EXPECT_EQ(Result(Verify(open_, ask)), "verified");
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(PasswordPromptTest, TheVerificationDialogClosesOnAWrongPasswordOrCancel) {
    open_.SetPassword(QStringLiteral("Right1"));
    const Outcome<bool> wrong =
        Verify(open_, DialogPasswordAsker(nullptr, person_, Drive([](auto& form) {
                                              form.edtPassword()->setText(QStringLiteral("Wrong1"));
                                              form.btnOK()->click();
                                              // A wrong password closes the form as well; it does
                                              // not stay open for another try.
                                              EXPECT_FALSE(form.isVisible());
                                          })));
    EXPECT_EQ(Result(wrong), "You have entered an invalid password!");
    // Stops the test here if the outcome is no failure, since the next line reads its reason.
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.Why().icon, PersonInterface::Icon::Error);
    // The right password is typed but Cancel is clicked, so the typed text must not count.
    EXPECT_EQ(Result(Verify(open_, DialogPasswordAsker(nullptr, person_, Drive([](auto& form) {
                                                           form.edtPassword()->setText(
                                                               QStringLiteral("Right1"));
                                                           form.btnCancel()->click();
                                                       })))),
              "not verified");
    EXPECT_TRUE(person_.Texts().isEmpty());
}

// The package is encrypted so that the log-on dialog appears, and open_ has the password so that a
// verification would normally ask. The check made inside the dialog is a new one, so what holds it
// back cannot be kept in a single check object.
TEST_F(PasswordPromptTest, NoVerificationWhileALogOnDialogIsOpen) {
    Encrypt(QStringLiteral("Right1"));
    open_.SetPassword(QStringLiteral("Right1"));
    int questions = 0;
    const auto ask = [&](const QString&) -> std::optional<QString> {
        ++questions;
        return QStringLiteral("Right1");
    };
    QString verified;
    LoginSettings settings;
    settings.run = Drive([&](TfrmDataBaseLogin& form) {
        verified = Result(Verify(open_, ask));
        form.reject();
    });
    EXPECT_EQ(TLoginDataBase(package_.path(), true, person_, settings).Status(), kLoginGivenUp);
    EXPECT_EQ(verified, "not verified");
    EXPECT_EQ(questions, 0);
}

// Two packages with different passwords make a mix-up visible: log-on begins with one folder, the
// form is pointed at the other, and folder, password and recent entry must all come from the form.
TEST_F(PasswordPromptTest, StartUpTakesTheFolderAndPasswordTheDialogAccepted) {
    QTemporaryDir other;
    ASSERT_TRUE(test::WritePackage(other.path(), {QStringLiteral("Films")}));
    ASSERT_TRUE(ChangePasswordIn(other.path(), QString(), QStringLiteral("Other2"), person_));
    Encrypt(QStringLiteral("Right1"));
    QStringList recent;
    LoginSettings settings;
    settings.addRecent = [&](const QString& folder) { recent << folder; };
    settings.run = Drive([&](TfrmDataBaseLogin& form) {
        EXPECT_TRUE(form.edtPath()->isVisible());
        form.edtPath()->setText(other.path());
        form.edtPassword()->setText(QStringLiteral("Other2"));
        form.btnOK()->click();
    });
    const LogOnAnswer answer = LogOnAtStartup(package_.path(), person_, settings);
    EXPECT_EQ(answer.status, kOpenedWithPassword);
    EXPECT_EQ(answer.folder, other.path());
    EXPECT_EQ(answer.password, "Other2");
    // The accepted folder is added once, and the folder that log-on began with is not added.
    EXPECT_EQ(recent, QStringList({other.path()}));
}

TEST_F(PasswordPromptTest, StartUpGivenUpOrWithoutPasswordKeepsThePackage) {
    LoginSettings none;
    // Fails the test if a dialog is run at all, since the package is not encrypted yet at this
    // point.
    none.run = [](QDialog&) -> int {
        ADD_FAILURE() << "no dialog expected";
        return QDialog::Rejected;
    };
    EXPECT_EQ(LogOnAtStartup(package_.path(), person_, none).status, kOpenedWithoutAsking);
    Encrypt(QStringLiteral("Right1"));
    LoginSettings cancel;
    cancel.run = Drive([](TfrmDataBaseLogin& form) { form.btnCancel()->click(); });
    const LogOnAnswer answer = LogOnAtStartup(package_.path(), person_, cancel);
    EXPECT_EQ(answer.status, kLoginGivenUp);
    // Giving up returns the folder that was passed in, with no password.
    EXPECT_EQ(answer.folder, package_.path());
    EXPECT_EQ(answer.password, "");
}

}  // namespace
}  // namespace tavlo
