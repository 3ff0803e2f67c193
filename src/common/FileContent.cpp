#include "common/FileContent.h"

#include <QFile>
#include <QFileInfo>

namespace tavlo {

bool ReadWholeFile(const QString& path, QByteArray& content, QString* error) {
    content.clear();
    if (QFileInfo(path).isDir()) {
        if (error) *error = QStringLiteral("Cannot read %1: it is a folder").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        content.clear();
        return false;
    }
    return true;
}

}  // namespace tavlo
