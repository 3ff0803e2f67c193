/*
 * Messages and questions go into one list in the order shown, while replies leave their queues
 * first in, first out, so a test must queue them in the order the questions will come.
 */
#include "support/ScriptedPerson.h"

#include <gtest/gtest.h>

namespace tavlo::test {

QStringList ScriptedPerson::Texts() const {
    QStringList texts;
    for (const auto& s : shown_) texts << s.text;
    return texts;
}

QStringList ScriptedPerson::Headlines() const {
    QStringList lines;
    for (const auto& s : shown_) lines << s.text.section(u'\n', 0, 0);
    return lines;
}

void ScriptedPerson::Tell(const QString& text, Icon icon) {
    shown_.push_back({text, icon, false});
}

void ScriptedPerson::TellTitled(const QString& caption, const QString& text, Icon icon) {
    shown_.push_back({text, icon, false, caption});
}

PersonInterface::Button ScriptedPerson::Ask(const QString& text, Icon icon, Buttons buttons,
                                            Button) {
    shown_.push_back({text, icon, true});
    // The hook runs before the queue is looked at, so it can still supply the answer.
    if (onAsk_) onAsk_();
    if (answers_.empty()) {
        ADD_FAILURE() << "Unscripted question: " << text.toStdString();
        // The failure does not end the test, so the caller still needs a reply: Cancel if offered,
        // otherwise No, even when No is not among the buttons.
        return (buttons & Cancel) ? Cancel : No;
    }
    const Button answer = answers_.front();
    answers_.pop_front();
    EXPECT_TRUE(buttons & answer) << "Scripted answer is not offered for: " << text.toStdString();
    return answer;
}

QString ScriptedPerson::ChooseFolder(const QString& caption, const QString& startFolder) {
    shown_.push_back({caption, Icon::Question, true});
    folderStarts_.push_back(startFolder);
    // Unlike in Ask, an empty queue is no failure here; the caller gets a null string.
    if (folders_.empty()) return {};
    QString folder = folders_.front();
    folders_.pop_front();
    return folder;
}

QString ScriptedPerson::ChooseFile(const QString& caption, const QString&, const QString&) {
    shown_.push_back({caption, Icon::Question, true});
    if (files_.empty()) return {};
    QString file = files_.front();
    files_.pop_front();
    return file;
}

}  // namespace tavlo::test
