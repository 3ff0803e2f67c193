#include "shell/PasswordPrompt.h"

#include <QPointer>
#include <QWidget>

#include "common/PersonInterface.h"
#include "packages/CurrentPackage.h"
#include "storage/DatabasePassword.h"
#include "storage/ui/Databaseloginform.h"

namespace tavlo {

namespace {

bool asking = false;

// Marks the one password question that may be open at a time.
class AskingScope {
  public:
    AskingScope() { asking = true; }
    ~AskingScope() { asking = false; }
    AskingScope(const AskingScope&) = delete;
    AskingScope& operator=(const AskingScope&) = delete;
};

QString LoggingOnText(const QString& packageFolder) {
    return QStringLiteral("Logging on: ") + packageFolder;
}

}  // namespace

PasswordAsker DialogPasswordAsker(QWidget* parent, ModalRunner run) {
    return [owner = QPointer<QWidget>(parent),
            run = std::move(run)](const QString&) -> std::optional<QString> {
        TfrmDataBaseLogin_VerifyPassword strategy;
        TfrmDataBaseLogin form(strategy, owner);
        run(form);
        return strategy.TakeEntered();
    };
}

LoginStatus LogOnAtStartup(const LoginSettings& settings) {
    const TLoginDataBase login(QString(), false, settings);
    if (login.Status() == kOpenedWithPassword) {
        SetCurrentPackagePath(login.Path());
        SetCurrentPassword(login.Password());
    }
    return login.Status();
}

bool VerifyCurrentPassword(const PasswordAsker& ask) {
    if (asking || TfrmDataBaseLogin::IsAnyOpen()) return false;
    if (CurrentPassword().isEmpty()) return true;
    const AskingScope scope;
    std::optional<QString> password = ask(LoggingOnText(CurrentPackagePath()));
    if (!password) return false;
    const bool right = *password == CurrentPassword();
    WipePassword(*password);
    if (!right)
        Person().Tell(QStringLiteral("You have entered an invalid password!"),
                      PersonInterface::Icon::Error);
    return right;
}

}  // namespace tavlo
