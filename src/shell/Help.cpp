/*
 * Finds the manual beside the executable and hands it to the given opener as a file URL, telling
 * the person when either step fails. The F1 filter goes through the same function, so a key press
 * gets the same messages as a direct call.
 */
#include "shell/Help.h"

#include <QFileInfo>
#include <QKeyEvent>

#include "common/FolderPath.h"
#include "common/PersonInterface.h"
#include "common/ProgramFolder.h"

namespace tavlo {

QString ManualPath() {
    return JoinPath(JoinPath(ProgramFolder(), QStringLiteral("manual")),
                    QStringLiteral("index.html"));
}

bool OpenHelp(PersonInterface& person, const UrlOpener& opener) {
    const QString manual = ManualPath();
    // A folder of that name counts as missing too; the opener is not called then.
    if (!QFileInfo(manual).isFile()) {
        person.Tell(QStringLiteral("Cannot find help file") + u'[' + manual + u']' +
                        QStringLiteral(".Please check whether the program is installed "
                                       "completely!"),
                    PersonInterface::Icon::Error);
        return false;
    }
    if (!opener(QUrl::fromLocalFile(manual))) {
        person.Tell(QStringLiteral("Cannot open help file") + u'[' + manual + u']' +
                        QStringLiteral(".Please check whether a web browser is installed!"),
                    PersonInterface::Icon::Error);
        return false;
    }
    return true;
}

bool THelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            // Holding the key down must not open one browser tab per repeat.
            if (!key->isAutoRepeat()) OpenHelp(person_, opener_);
            // True ends the event here, for repeats as well, so no widget gets F1.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavlo
