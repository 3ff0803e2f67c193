#include "storage/DatabasePassword.h"

#include <sodium.h>
#include <QFileInfo>

namespace tavlo {

void WipePassword(QString& password) {
    if (!password.isEmpty())
        sodium_memzero(password.data(), size_t(password.size()) * sizeof(QChar));
    password.clear();
}

// Copies the characters into a new buffer, where an ordinary QString copy would share the old one.
// WipePassword clears only a buffer its string does not share, because data() detaches a shared
// one first.
QString PrivateCopy(const QString& password) {
    return QString(password.constData(), password.size());
}

QString ResolvePassword(const QString& path, const std::optional<QString>& password) {
    // Files written on the way to Data.mdb (staged, temporary, set aside) carry its name
    // and a suffix; they hold the same rows and are as secret.
    QString name = QFileInfo(path).fileName();
    // "Data.mdb.tmp" is cut to "Data.mdb" and matches; "OldData.mdb" stays whole and does not.
    const qsizetype extension = name.indexOf(QLatin1String(".mdb"), 0, Qt::CaseInsensitive);
    if (extension >= 0) name.truncate(extension + 4);
    const bool ownDatabase = name.compare(QLatin1String("Data.mdb"), Qt::CaseInsensitive) == 0 ||
                             name.compare(QLatin1String("~Data.mdb"), Qt::CaseInsensitive) == 0;
    if (!ownDatabase) return {};
    return password.value_or(QString());
}

}  // namespace tavlo
