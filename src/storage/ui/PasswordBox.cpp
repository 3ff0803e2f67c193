#include "storage/ui/PasswordBox.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace tavlo {

void MakePasswordBox(QLineEdit& edit) {
    edit.setEchoMode(QLineEdit::Password);
    edit.setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), &edit));
}

}  // namespace tavlo
