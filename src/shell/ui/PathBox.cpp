#include "shell/ui/PathBox.h"

#include <QSignalBlocker>

#include "shell/ui/EnterKey.h"
#include "storage/OperateInfo.h"

namespace tavlo {

TPathBox::TPathBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("cboPath"));
    setEditable(true);
    // The history keeps its own order; Enter must not add what was typed.
    setInsertPolicy(QComboBox::NoInsert);
    // Completion would report a path a second time when Enter accepts it.
    setCompleter(nullptr);
    setMaxVisibleItems(kVisibleEntries);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { emit PathEntered(itemText(index)); });
}

void TPathBox::keyPressEvent(QKeyEvent* event) {
    // The keys reach the box, not its line edit (the box is the edit's focus proxy). Left
    // to the box, Enter would report only a text its list holds, letter case and all.
    if (IsEnterKey(event)) {
        emit PathEntered(currentText());
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

QStringList TPathBox::History() const {
    QStringList entries;
    entries.reserve(count());
    for (int i = 0; i < count(); ++i) entries << itemText(i);
    return entries;
}

void TPathBox::SetHistory(const QStringList& entries) {
    const QString typed = currentText();
    const QSignalBlocker quiet(this);
    clear();
    addItems(entries);
    setCurrentIndex(-1);
    setEditText(typed);
}

void TPathBox::AddToHistory(const QString& path) {
    QStringList entries = History();
    tavlo::AddToHistory(entries, path, TQvsaveOperateInfo::kMaximum);
    SetHistory(entries);
    emit HistoryChanged(entries);
}

void TPathBox::RemoveFromHistory(const QString& path) {
    QStringList entries = History();
    if (entries.removeAll(path) == 0) return;
    SetHistory(entries);
    emit HistoryChanged(entries);
}

}  // namespace tavlo
