#pragma once

class QLineEdit;

namespace tavlo {

// Makes an edit a password box: it hides what is typed and takes only the letters A-Z,
// a-z and the digits 0-9, the characters a database password may hold. Typed or pasted
// text with any other character is refused whole; editing keys (Backspace, Delete,
// arrows, Home, End, selecting) work as in any edit.
void MakePasswordBox(QLineEdit& edit);

}  // namespace tavlo
