#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace tavlo {

// Hides the program's windows that stay on top of all others (the splash) for the
// lifetime of the object and shows them again afterwards, so that a message or dialog
// opened meanwhile is never hidden behind one of them.
class OnTopWindowsAside {
  public:
    OnTopWindowsAside();
    ~OnTopWindowsAside();
    OnTopWindowsAside(const OnTopWindowsAside&) = delete;
    OnTopWindowsAside& operator=(const OnTopWindowsAside&) = delete;

  private:
    QList<QPointer<QWidget>> hidden_;
};

}  // namespace tavlo
