/*
 * Finds the text box behind a widget and runs the command on it. Qt's three text box classes have
 * no common base that declares cut, copy and paste, so Run is a template.
 */
#include "shell/ui/TextBoxCommand.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tavlo {

namespace {

template <typename Box>
void Run(Box& box, TextBoxCommand command) {
    switch (command) {
        case TextBoxCommand::Cut:
            if (!box.isReadOnly()) box.cut();
            break;
        case TextBoxCommand::Copy:
            box.copy();
            break;
        case TextBoxCommand::Paste:
            if (!box.isReadOnly()) box.paste();
            break;
    }
}

}  // namespace

void RunTextBoxCommand(QWidget* widget, TextBoxCommand command) {
    // An editable combo box keeps the focus itself and hands the keys to its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) widget = combo->lineEdit();
    // The line edit of a combo box that is not editable is null; every cast then fails and nothing
    // runs.
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        Run(*line, command);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        Run(*rich, command);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        Run(*plain, command);
}

}  // namespace tavlo
