#include "shell/PasswordPrompt.h"

#include <QPointer>
#include <QWidget>

#include "common/PersonInterface.h"
#include "packages/OpenPackage.h"
#include "packages/ui/LogOnDialog.h"
#include "storage/PasswordText.h"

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

}  // namespace

PasswordAsker DialogPasswordAsker(QWidget* parent, ModalRunner run) {
    return [owner = QPointer<QWidget>(parent),
            run = std::move(run)](const QString& packageFolder) -> std::optional<QString> {
        TfrmDataBaseLogin_VerifyPassword strategy(packageFolder);
        TfrmDataBaseLogin form(strategy, Person(), owner);
        run(form);
        return strategy.TakeEntered();
    };
}

LogOnAnswer LogOnAtStartup(const QString& folder, PersonInterface& person,
                           const LoginSettings& settings) {
    const TLoginDataBase login(folder, false, person, settings);
    if (login.Status() != kOpenedWithPassword) return {login.Status(), QString(), folder};
    return {login.Status(), login.Password(), login.Path()};
}

bool VerifyPackagePassword(const OpenPackage& package, const PasswordAsker& ask) {
    if (asking || TfrmDataBaseLogin::IsAnyOpen()) return false;
    QString expected = package.Password();
    if (expected.isEmpty()) return true;
    const AskingScope scope;
    std::optional<QString> password = ask(package.Folder());
    const bool right = password && *password == expected;
    WipePassword(expected);
    if (!password) return false;
    WipePassword(*password);
    if (!right)
        Person().Tell(QStringLiteral("You have entered an invalid password!"),
                      PersonInterface::Icon::Error);
    return right;
}

}  // namespace tavlo
