#pragma once

#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include "common/PersonInterface.h"

namespace tavlo {

// The person at the desktop: message boxes captioned "Tavlo", file dialogs, the main
// window's progress bar and the hourglass cursor.
class GuiPerson : public PersonInterface {
  public:
    void SetParentWindow(QWidget* window) { window_ = window; }
    void SetProgressBar(QProgressBar* bar) { progress_ = bar; }

    void Tell(const QString& text, Icon icon) override;
    void TellTitled(const QString& caption, const QString& text, Icon icon) override;
    Button Ask(const QString& text, Icon icon, Buttons buttons, Button preselected) override;
    QString ChooseFolder(const QString& caption, const QString& startFolder) override;
    QString ChooseFile(const QString& caption, const QString& startFolder,
                       const QString& filter) override;
    void SetProgress(int position) override;
    void SetBusy(bool busy) override;
    void ProcessEvents() override;

  private:
    // The window a box or dialog belongs to: the modal window in front (the find window,
    // the export wizard), so it opens over that one, else the main window; none while
    // that window is hidden.
    QWidget* Owner() const;

    QPointer<QWidget> window_;
    QPointer<QProgressBar> progress_;
};

}  // namespace tavlo
