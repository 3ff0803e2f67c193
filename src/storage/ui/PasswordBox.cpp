#include "storage/ui/PasswordBox.h"

#include <QLineEdit>
#include <QValidator>

#include "storage/PasswordText.h"

namespace tavlo {

namespace {

// Refuses text that no password may hold; everything else is a whole password already.
class PrintablePasswordValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return IsPrintablePassword(input) ? Acceptable : Invalid;
    }
};

}  // namespace

void MakePasswordBox(QLineEdit& edit) {
    edit.setEchoMode(QLineEdit::Password);
    edit.setValidator(new PrintablePasswordValidator(&edit));
}

}  // namespace tavlo
