/*
 * Asks for package passwords at start-up and again before a protected package is shown.
 * DialogPasswordAsker makes the function that PackagePasswordCheck can hold and call, while
 * LogOnAtStartup runs its own log-on and turns the outcome into an answer.
 */
#include "shell/PasswordPrompt.h"

#include <QPointer>
#include <QWidget>
#include <utility>

#include "packages/OpenPackage.h"
#include "packages/ui/LogOnDialog.h"
#include "storage/PasswordText.h"

namespace tavlo {

namespace {

// Marks the one password question that may be open at a time; whichever way the question
// ends, the next one may come.
class AskingScope {
  public:
    explicit AskingScope(bool& asking) : asking_(asking) { asking_ = true; }
    ~AskingScope() { asking_ = false; }
    AskingScope(const AskingScope&) = delete;
    AskingScope& operator=(const AskingScope&) = delete;

  private:
    bool& asking_;
};

}  // namespace

PasswordAsker DialogPasswordAsker(QWidget* parent, PersonInterface& person, ModalRunner run) {
    // The parent is tracked weakly, so if it is gone by the time of asking, the dialog opens
    // without one.
    return [owner = QPointer<QWidget>(parent), &person,
            run = std::move(run)](const QString& packageFolder) -> std::optional<QString> {
        TfrmDataBaseLogin_VerifyPassword strategy(packageFolder);
        TfrmDataBaseLogin form(strategy, person, owner);
        run(form);
        return strategy.TakeEntered();
    };
}

LogOnAnswer LogOnAtStartup(const QString& folder, PersonInterface& person,
                           const LoginSettings& settings) {
    const TLoginDataBase login(folder, false, person, settings);
    // Any other status answers with the folder passed in and no password, not with the dialog's
    // path.
    if (login.Status() != kOpenedWithPassword) return {login.Status(), QString(), folder};
    return {login.Status(), login.Password(), login.Path()};
}

Outcome<bool> PackagePasswordCheck::Verify(const OpenPackage& package) {
    // Comes before the empty-password test, so even a package without a password gets false while
    // a question is open.
    if (asking_ || TfrmDataBaseLogin::IsAnyOpen()) return false;
    QString expected = package.Password();
    if (expected.isEmpty()) return true;
    const AskingScope scope(asking_);
    std::optional<QString> password = ask_(package.Folder());
    // Compared before either copy is wiped; a cancel makes this false too, but returns false below
    // and not a failure.
    const bool right = password && *password == expected;
    WipePassword(expected);
    if (!password) return false;
    WipePassword(*password);
    if (!right) return Failure{QStringLiteral("You have entered an invalid password!")};
    return true;
}

}  // namespace tavlo
