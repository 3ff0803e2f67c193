#pragma once

class QLineEdit;

namespace tavlo {

// Makes an edit a password box: it hides what is typed and takes every character a
// person can type, in any script (IsPrintablePassword). Typed or pasted text with a
// control character or a line break is refused whole; editing keys (Backspace, Delete,
// arrows, Home, End, selecting) work as in any edit.
void MakePasswordBox(QLineEdit& edit);

}  // namespace tavlo
