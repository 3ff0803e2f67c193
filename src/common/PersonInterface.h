#pragma once

#include <QString>
#include <QStringList>

namespace tavlo {

// The one way the core reaches the person: questions, messages, choosing files and
// folders, progress, and letting pending events run during long work. The GUI answers
// with message boxes and dialogs, tavlo-cli with standard error, tests with a script.
class PersonInterface {
  public:
    enum class Icon { Information, Warning, Error, Question, None };
    enum Button { Ok = 1, Cancel = 2, Yes = 4, No = 8, Abort = 16, Retry = 32, Ignore = 64 };
    using Buttons = int;

    virtual ~PersonInterface() = default;

    // Shows a modal message with caption "Tavlo".
    virtual void Tell(const QString& text, Icon icon) = 0;
    // A message under a caption of its own, for the few that have one.
    virtual void TellTitled(const QString& caption, const QString& text, Icon icon) {
        (void)caption;
        Tell(text, icon);
    }
    // Asks a question; returns the button chosen.
    virtual Button Ask(const QString& text, Icon icon, Buttons buttons, Button preselected) = 0;
    // Returns the chosen folder, or empty text when the person cancels.
    virtual QString ChooseFolder(const QString& caption, const QString& startFolder) = 0;
    // Returns the chosen file, or empty text when the person cancels.
    virtual QString ChooseFile(const QString& caption, const QString& startFolder,
                               const QString& filter) = 0;
    // Position 0..100 of the main progress bar.
    virtual void SetProgress(int position) = 0;
    // Hourglass cursor on or off; calls nest.
    virtual void SetBusy(bool busy) = 0;
    // Lets the window paint during a long loop; the person's input waits for its end.
    virtual void ProcessEvents() = 0;
};

// Answers every question with No or Cancel and shows nothing: for work whose questions
// and messages nobody is to see.
class SilentPerson : public PersonInterface {
  public:
    void Tell(const QString&, Icon) override {}
    Button Ask(const QString&, Icon, Buttons buttons, Button) override;
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
    QString ChooseFile(const QString&, const QString&, const QString&) override { return {}; }
    void SetProgress(int) override {}
    void SetBusy(bool) override {}
    void ProcessEvents() override {}
};

// Shows the hourglass for the lifetime of the object, whichever way the scope is left.
class BusyCursor {
  public:
    explicit BusyCursor(PersonInterface& person) : person_(person) { person_.SetBusy(true); }
    ~BusyCursor() { person_.SetBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    PersonInterface& person_;
};

}  // namespace tavlo
