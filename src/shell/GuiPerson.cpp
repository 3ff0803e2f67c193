#include "shell/GuiPerson.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "shell/OnTopWindowsAside.h"

namespace tavlo {

namespace {

QMessageBox::Icon BoxIcon(PersonInterface::Icon icon) {
    switch (icon) {
        case PersonInterface::Icon::Error:
            return QMessageBox::Critical;
        case PersonInterface::Icon::Warning:
            return QMessageBox::Warning;
        case PersonInterface::Icon::Question:
            return QMessageBox::Question;
        case PersonInterface::Icon::None:
            return QMessageBox::NoIcon;
        // Information leaves the switch for the shared return, which also serves a value outside
        // the enumeration.
        case PersonInterface::Icon::Information:
            break;
    }
    return QMessageBox::Information;
}

}  // namespace

QWidget* GuiPerson::Owner() const {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = window_;
    // A hidden owner (the splash set aside, the main window in the notification area)
    // would put the box in a corner of the screen instead of in its middle.
    return owner && owner->isVisible() ? owner : nullptr;
}

void GuiPerson::Tell(const QString& text, Icon icon) {
    TellTitled(QStringLiteral("Tavlo"), text, icon);
}

void GuiPerson::TellTitled(const QString& caption, const QString& text, Icon icon) {
    const OnTopWindowsAside aside;
    QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, Owner());
    box.exec();
}

PersonInterface::Button GuiPerson::Ask(const QString& text, Icon icon, Buttons buttons,
                                       Button preselected) {
    const OnTopWindowsAside aside;
    QMessageBox box(BoxIcon(icon), QStringLiteral("Tavlo"), text, QMessageBox::NoButton, Owner());
    // Every button has its key: Qt's own captions give Abort, Retry and Ignore none.
    const struct {
        Button ours;
        QMessageBox::StandardButton qt;
        const char* caption;
    } map[] = {{Yes, QMessageBox::Yes, nullptr},        {No, QMessageBox::No, nullptr},
               {Ok, QMessageBox::Ok, nullptr},          {Cancel, QMessageBox::Cancel, nullptr},
               {Abort, QMessageBox::Abort, "&Abort"},   {Retry, QMessageBox::Retry, "&Retry"},
               {Ignore, QMessageBox::Ignore, "&Ignore"}};
    for (const auto& m : map) {
        if (!(buttons & m.ours)) continue;
        QPushButton* button = box.addButton(m.qt);
        if (m.caption) button->setText(QString::fromLatin1(m.caption));
    }
    for (const auto& m : map)
        if (m.ours == preselected) box.setDefaultButton(m.qt);
    const int chosen = box.exec();
    for (const auto& m : map)
        if (chosen == m.qt) return m.ours;
    // Closed without a button: the answer that gives up.
    return (buttons & Cancel) ? Cancel : (buttons & Abort) ? Abort : No;
}

QString GuiPerson::ChooseFolder(const QString& caption, const QString& startFolder) {
    // A new package has no folder yet, and a folder may have gone since.
    const QString start = QFileInfo(startFolder).isDir() ? startFolder : QDir::homePath();
    const OnTopWindowsAside aside;
    return QFileDialog::getExistingDirectory(Owner(), caption, start);
}

QString GuiPerson::ChooseFile(const QString& caption, const QString& startFolder,
                              const QString& filter) {
    const OnTopWindowsAside aside;
    return QFileDialog::getOpenFileName(Owner(), caption, startFolder, filter);
}

void GuiPerson::SetProgress(int position) {
    if (progress_) progress_->setValue(position);
}

void GuiPerson::SetBusy(bool busy) {
    // Qt stacks override cursors, so each SetBusy(true) needs its own SetBusy(false): after two of
    // the first and one of the second, the wait cursor still shows.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void GuiPerson::ProcessEvents() {
    // Only the progress is painted meanwhile: the person's keys and clicks wait until the
    // work ends, so that no command runs on a package half loaded.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tavlo
