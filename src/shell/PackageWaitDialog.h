#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tavlo {

// Waits for another program to let a package go: a dialog over parent shows text, a
// moving bar and Cancel, and tryAgain is called every moment until it returns true.
// Whether it did before the person cancelled.
bool WaitForPackage(QWidget* parent, const QString& text, const std::function<bool()>& tryAgain);

}  // namespace tavlo
