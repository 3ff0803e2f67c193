#pragma once

#include <functional>

class QDialog;

namespace tavlo {

// How a dialog is shown modally: exec() at the desktop. Tests pass their own runner,
// which drives the dialog's widgets and returns its result, so no timer has to race a
// nested event loop.
using ModalRunner = std::function<int(QDialog& dialog)>;

int ExecModal(QDialog& dialog);

}  // namespace tavlo
