#pragma once

#include <QList>
#include <functional>
#include <utility>

#include "common/PersonInterface.h"

namespace tavlo::cli {

// Holds back the messages told to it, so that an attempt that is thrown
// away says nothing; progress still reaches the person at once. A question reaches the
// person too, unless the attempt is known to be thrown away already: it is then answered
// No or Cancel unseen. Release passes the held messages on.
class HeldMessages : public PersonInterface {
  public:
    HeldMessages(PersonInterface& person, std::function<bool()> thrownAway)
        : person_(&person), thrownAway_(std::move(thrownAway)) {}
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    void Release();

    void Tell(const QString& text, Icon icon) override { held_.append({text, icon}); }
    Button Ask(const QString& text, Icon icon, Buttons buttons, Button preselected) override;
    QString ChooseFolder(const QString& caption, const QString& start) override {
        return person_->ChooseFolder(caption, start);
    }
    QString ChooseFile(const QString& caption, const QString& start,
                       const QString& filter) override {
        return person_->ChooseFile(caption, start, filter);
    }
    void SetProgress(int position) override { person_->SetProgress(position); }
    void SetBusy(bool busy) override { person_->SetBusy(busy); }
    void ProcessEvents() override { person_->ProcessEvents(); }

  private:
    PersonInterface* person_;
    std::function<bool()> thrownAway_;
    QList<std::pair<QString, Icon>> held_;
};

}  // namespace tavlo::cli
