#include "shell/ui/PathBox.h"

#include <QLineEdit>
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
    // Enter is taken before the box would look the text up in its list and report it
    // a second time as a picked entry.
    lineEdit()->installEventFilter(this);
    connect(this, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { emit PathEntered(itemText(index)); });
}

bool TPathBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && IsEnterKey(event)) {
        emit PathEntered(currentText());
        return true;
    }
    return QComboBox::eventFilter(watched, event);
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
