#pragma once

#include <QObject>
#include <QString>

#include "shell/UrlOpener.h"

namespace tavlo {

class PersonInterface;

// The entry page of the manual installed beside the executable.
QString ManualPath();

// Opens the manual in the desktop's browser. A missing manual, or one that nothing could
// open, is told to the person with the error icon. True when the manual was opened.
bool OpenHelp(PersonInterface& person, const UrlOpener& opener = DesktopUrlOpener());

// Opens the manual whenever F1 goes down anywhere in the program: install it on the
// application with installEventFilter. The key does nothing else then.
class THelpKeyFilter : public QObject {
    Q_OBJECT

  public:
    explicit THelpKeyFilter(PersonInterface& person, UrlOpener opener = DesktopUrlOpener(),
                            QObject* parent = nullptr)
        : QObject(parent), person_(person), opener_(std::move(opener)) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    PersonInterface& person_;
    UrlOpener opener_;
};

}  // namespace tavlo
