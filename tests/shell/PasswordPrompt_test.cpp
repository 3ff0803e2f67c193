#include "shell/PasswordPrompt.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <deque>

#include "ShellTestSupport.h"
#include "storage/DatabasePassword.h"
#include "storage/Databasesetpassword.h"
#include "storage/EncryptedDatabase.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::ScriptedPerson;

// Answers password questions from a script (nothing stands for Cancel) and records them.
struct ScriptedPasswords {
    std::deque<std::optional<QString>> answers;
    QStringList asked;

    PasswordAsker Get() {
        return [this](const QString& text) -> std::optional<QString> {
            asked << text;
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected password question: " << text.toStdString();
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
        SetKeyDerivationLimitsForTests(1, 8192);
        ASSERT_TRUE(test::WritePackage(package_.path(), {QStringLiteral("Songs")}));
        SetCurrentPackagePath(package_.path());
    }
    void TearDown() override {
        SetCurrentPassword(QString());
        RestoreKeyDerivationLimits();
    }

    void Encrypt(const QString& password) {
        ASSERT_TRUE(ChangePasswordIn(package_.path(), QString(), password));
        SetCurrentPassword(QString());
    }

    QTemporaryDir program_;
    test::ScopedProgramFolder programFolder_{program_.path()};
    QTemporaryDir package_;
    ScriptedPerson person_;
    ScriptedPasswords passwords_;
};

TEST_F(PasswordPromptTest, APlainPackageOpensWithoutAsking) {
    EXPECT_EQ(LogOnToPackage(package_.path(), passwords_.Get()), kOpenedWithoutAsking);
    EXPECT_TRUE(passwords_.asked.isEmpty());
    EXPECT_TRUE(CurrentPassword().isEmpty());
    EXPECT_TRUE(person_.Texts().isEmpty());
}

TEST_F(PasswordPromptTest, AWrongPasswordIsToldAndAskedAgainUntilTheRightOne) {
    Encrypt(QStringLiteral("Right1"));
    passwords_.answers = {QStringLiteral("Wrong1"), QString(), QStringLiteral("Right1")};
    EXPECT_EQ(LogOnToPackage(package_.path(), passwords_.Get()), kOpenedWithPassword);
    EXPECT_EQ(CurrentPassword(), "Right1");
    EXPECT_EQ(passwords_.asked.size(), 3);
    EXPECT_TRUE(passwords_.asked.first().contains(package_.path()));
    EXPECT_EQ(person_.Texts(),
              QStringList({"Database connected error!", "Database connected error!"}));
    EXPECT_EQ(person_.AllShown().front().icon, PersonInterface::Icon::Warning);
}

TEST_F(PasswordPromptTest, GivingUpLeavesNoPassword) {
    Encrypt(QStringLiteral("Right1"));
    passwords_.answers = {QStringLiteral("Wrong1"), std::nullopt};
    EXPECT_EQ(LogOnToPackage(package_.path(), passwords_.Get()), kLoginGivenUp);
    EXPECT_TRUE(CurrentPassword().isEmpty());
    EXPECT_EQ(person_.Texts(), QStringList({"Database connected error!"}));
}

struct VerifyCase {
    const char* name;
    QString current;
    std::deque<std::optional<QString>> answers;
    bool verified;
    QStringList told;
};

class VerifyPasswordTest : public PasswordPromptTest,
                           public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyPasswordTest, OnlyTheCurrentPasswordShowsTheWindow) {
    SetCurrentPassword(GetParam().current);
    passwords_.answers = GetParam().answers;
    EXPECT_EQ(VerifyCurrentPassword(passwords_.Get()), GetParam().verified);
    EXPECT_TRUE(passwords_.answers.empty());
    EXPECT_EQ(person_.Texts(), GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyPasswordTest,
    ::testing::Values(
        VerifyCase{"NoPasswordAsksNothing", QString(), {}, true, {}},
        VerifyCase{"Right", "Right1", {QStringLiteral("Right1")}, true, {}},
        VerifyCase{"Wrong",
                   "Right1",
                   {QStringLiteral("right1")},
                   false,
                   {"You have entered an invalid password!"}},
        VerifyCase{
            "Empty", "Right1", {QString()}, false, {"You have entered an invalid password!"}},
        VerifyCase{"Cancelled", "Right1", {std::nullopt}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordPromptTest, NoSecondQuestionWhileOneIsOpen) {
    SetCurrentPassword(QStringLiteral("Right1"));
    bool nested = true;
    int questions = 0;
    // A later start or a tray click arriving while the question is open.
    const PasswordAsker ask = [&](const QString&) -> std::optional<QString> {
        ++questions;
        nested = VerifyCurrentPassword([&](const QString&) -> std::optional<QString> {
            ++questions;
            return QStringLiteral("Right1");
        });
        return QStringLiteral("Right1");
    };
    EXPECT_TRUE(VerifyCurrentPassword(ask));
    EXPECT_FALSE(nested);
    EXPECT_EQ(questions, 1);
    // Once answered, the next question may come.
    EXPECT_TRUE(VerifyCurrentPassword([](const QString&) { return QStringLiteral("Right1"); }));
}

}  // namespace
}  // namespace tavlo
