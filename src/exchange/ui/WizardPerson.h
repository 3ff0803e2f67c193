#pragma once

#include <QPointer>
#include <QProgressBar>

#include "common/PersonInterface.h"

namespace tavlo {

// The person while the export/import wizard is open: messages and questions go to the
// person the program had, progress goes to the wizard's own bar, and while a copy runs the
// person's clicks and keys are let in between chunks, so that Break is seen at once. The
// wizard is modal and shows only Break while it runs, so no other command can start then.
// It is handed to the engine the wizard drives; nothing else speaks through it.
class WizardPerson : public PersonInterface {
  public:
    // outer: the person the program had.
    explicit WizardPerson(PersonInterface& outer) : outer_(&outer) {}
    WizardPerson(const WizardPerson&) = delete;
    WizardPerson& operator=(const WizardPerson&) = delete;

    // The wizard's bar, which progress moves from now on.
    void ShowProgressOn(QProgressBar* bar) { bar_ = bar; }

    // Whether the person's input is let in while the engine lets events run.
    void SetTakingInput(bool taking) { takingInput_ = taking; }

    void Tell(const QString& text, Icon icon) override { outer_->Tell(text, icon); }
    void TellTitled(const QString& caption, const QString& text, Icon icon) override {
        outer_->TellTitled(caption, text, icon);
    }
    Button Ask(const QString& text, Icon icon, Buttons buttons, Button preselected) override {
        return outer_->Ask(text, icon, buttons, preselected);
    }
    QString ChooseFolder(const QString& caption, const QString& startFolder) override {
        return outer_->ChooseFolder(caption, startFolder);
    }
    QString ChooseFile(const QString& caption, const QString& startFolder,
                       const QString& filter) override {
        return outer_->ChooseFile(caption, startFolder, filter);
    }
    void SetProgress(int position) override;
    void SetBusy(bool busy) override { outer_->SetBusy(busy); }
    void ProcessEvents() override;

  private:
    PersonInterface* outer_;
    QPointer<QProgressBar> bar_;
    bool takingInput_ = false;
};

}  // namespace tavlo
