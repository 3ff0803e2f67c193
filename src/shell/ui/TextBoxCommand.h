#pragma once

class QWidget;

namespace tavlo {

enum class TextBoxCommand { Cut, Copy, Paste };

// Cuts, copies or pastes in the widget when it is a text box (an editable combo box's
// text included), as the box's own keys would: a read-only box only copies. Nothing for
// any other widget.
void RunTextBoxCommand(QWidget* widget, TextBoxCommand command);

}  // namespace tavlo
