#include "shell/PasswordPrompt.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "common/PersonInterface.h"
#include "packages/CurrentPackage.h"
#include "shell/Product.h"
#include "storage/DatabasePassword.h"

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
    return QStringLiteral("Logging on: ") + packageFolder + u'\n' + QStringLiteral("Password:");
}

}  // namespace

PasswordAsker DialogPasswordAsker(QWidget* parent) {
    return [owner = QPointer<QWidget>(parent)](const QString& text) -> std::optional<QString> {
        bool ok = false;
        QString password =
            QInputDialog::getText(owner, kProductTitle + QStringLiteral(" logging on"), text,
                                  QLineEdit::Password, QString(), &ok);
        if (!ok) return std::nullopt;
        return password;
    };
}

LoginStatus LogOnToPackage(const QString& packageFolder, const PasswordAsker& ask) {
    if (OpensWithoutPassword(packageFolder)) return kOpenedWithoutAsking;
    const AskingScope scope;
    for (;;) {
        std::optional<QString> password = ask(LoggingOnText(packageFolder));
        if (!password) return kLoginGivenUp;
        if (TryPackagePassword(packageFolder, *password) == OpenError::None) {
            SetCurrentPassword(*password);
            WipePassword(*password);
            return kOpenedWithPassword;
        }
        WipePassword(*password);
        Person().Tell(QStringLiteral("Database connected error!"), PersonInterface::Icon::Warning);
    }
}

bool VerifyCurrentPassword(const PasswordAsker& ask) {
    if (asking) return false;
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
