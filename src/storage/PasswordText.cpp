/*
 * Helpers for handling password text: wiping and unsharing it, checking its characters, and
 * deciding which database files it applies to.
 */
#include "storage/PasswordText.h"

#include <sodium.h>
#include <QFileInfo>

namespace tavlo {

void WipePassword(QString& password) {
    // QString shares its buffer between copies, and data() detaches first, so the wipe reaches
    // this string's own characters and other holders keep theirs.
    if (!password.isEmpty())
        sodium_memzero(password.data(), size_t(password.size()) * sizeof(QChar));
    password.clear();
}

QString PrivateCopy(const QString& password) {
    // Building from pointer and length copies the characters, where plain assignment would share
    // them.
    return QString(password.constData(), password.size());
}

bool IsPrintablePassword(const QString& password) {
    for (qsizetype i = 0; i < password.size(); ++i) {
        const QChar c = password[i];
        // A valid pair is one character, so both halves are skipped; a lone half falls through and
        // is refused.
        if (c.isHighSurrogate() && i + 1 < password.size() && password[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) return false;
        switch (c.category()) {
            case QChar::Other_Control:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                return false;
            default:
                break;
        }
    }
    return true;
}

QString ResolvePassword(const QString& path, const std::optional<QString>& password) {
    // Files written on the way to Data.mdb (staged, temporary, set aside) carry its name
    // and a suffix; they hold the same rows and are as secret.
    QString name = QFileInfo(path).fileName();
    const qsizetype extension = name.indexOf(QLatin1String(".mdb"), 0, Qt::CaseInsensitive);
    // "Data.mdb.tmp" has ".mdb" at 4 and is cut to 8 characters, "Data.mdb".
    if (extension >= 0) name.truncate(extension + 4);
    const bool ownDatabase = name.compare(QLatin1String("Data.mdb"), Qt::CaseInsensitive) == 0 ||
                             name.compare(QLatin1String("~Data.mdb"), Qt::CaseInsensitive) == 0;
    if (!ownDatabase) return {};
    return password.value_or(QString());
}

}  // namespace tavlo
