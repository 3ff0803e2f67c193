#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "common/PersonInterface.h"
#include "support/QtPrinters.h"

namespace tavlo::test {

// Answers questions from a script and records every text the core shows it. A question
// with no scripted answer fails the test.
class ScriptedPerson : public PersonInterface {
  public:
    struct Shown {
        QString text;
        Icon icon;
        bool question;
        QString caption = QStringLiteral("Tavlo");
    };

    ScriptedPerson() = default;
    ScriptedPerson(const ScriptedPerson&) = delete;
    ScriptedPerson& operator=(const ScriptedPerson&) = delete;

    void Answer(Button button) { answers_.push_back(button); }
    // Runs before each question is answered, as the person acting meanwhile would.
    void WhenAsked(std::function<void()> hook) { onAsk_ = std::move(hook); }
    // Runs each time the core lets pending events run, as a click during a long loop.
    void WhenEventsRun(std::function<void()> hook) { onEvents_ = std::move(hook); }
    int EventRuns() const { return eventRuns_; }
    void AnswerFolder(const QString& folder) { folders_.push_back(folder); }
    // Where each folder chooser opened, in order.
    const QStringList& FolderStarts() const { return folderStarts_; }
    void AnswerFile(const QString& file) { files_.push_back(file); }

    const std::vector<Shown>& AllShown() const { return shown_; }
    QStringList Texts() const;
    // The first line of each text: a message's own words, without the cause under them.
    QStringList Headlines() const;
    QString LastText() const { return shown_.empty() ? QString() : shown_.back().text; }
    void ClearTexts() { shown_.clear(); }
    const std::vector<int>& Progress() const { return progress_; }
    int BusyDepth() const { return busy_; }
    int UnusedAnswers() const { return static_cast<int>(answers_.size()); }

    void Tell(const QString& text, Icon icon) override;
    void TellTitled(const QString& caption, const QString& text, Icon icon) override;
    Button Ask(const QString& text, Icon icon, Buttons buttons, Button preselected) override;
    QString ChooseFolder(const QString& caption, const QString& startFolder) override;
    QString ChooseFile(const QString& caption, const QString& startFolder,
                       const QString& filter) override;
    void SetProgress(int position) override { progress_.push_back(position); }
    void SetBusy(bool busy) override { busy_ += busy ? 1 : -1; }
    void ProcessEvents() override {
        ++eventRuns_;
        if (onEvents_) onEvents_();
    }

  private:
    std::deque<Button> answers_;
    std::deque<QString> folders_;
    QStringList folderStarts_;
    std::deque<QString> files_;
    std::vector<Shown> shown_;
    std::vector<int> progress_;
    int busy_ = 0;
    std::function<void()> onAsk_;
    std::function<void()> onEvents_;
    int eventRuns_ = 0;
};

}  // namespace tavlo::test
