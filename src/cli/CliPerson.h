#pragma once

#include "common/PersonInterface.h"

namespace tavlo {

// The person at a terminal or a script: messages go to standard error; a question is
// asked on the terminal when standard input is one, otherwise answered by --yes.
class CliPerson : public PersonInterface {
  public:
    explicit CliPerson(bool assumeYes) : assumeYes_(assumeYes) {}

    void Tell(const QString& text, Icon icon) override;
    Button Ask(const QString& text, Icon icon, Buttons buttons, Button preselected) override;
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
    QString ChooseFile(const QString&, const QString&, const QString&) override { return {}; }
    void SetProgress(int) override {}
    void SetBusy(bool) override {}
    void ProcessEvents() override {}

    // Messages of the error kind shown so far.
    int ErrorCount() const { return errors_; }

  private:
    bool assumeYes_;
    int errors_ = 0;
};

}  // namespace tavlo
