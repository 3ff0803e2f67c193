/*
 * Splits a path into its parts below a base as text alone, then walks such parts on disk, opening
 * each one relative to the descriptor of the folder before it. One descriptor is open between
 * steps, and the last is handed to the caller. When a part cannot be opened, the entry is looked
 * at once more to word the cause.
 */
#include "exchange/FolderBelow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "common/FolderPath.h"

namespace tavlo {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

Failure Because(const QString& what, int err) {
    return {{}, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err))};
}

// Why a part could not be opened as a folder.
Failure Refusal(int folder, const QByteArray& name, const QString& path, int err) {
    // The error number alone does not tell a link from a plain file, so the entry itself is asked.
    // If it is gone or is a folder, the system's error is the cause given.
    struct stat info {};
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(info.st_mode))
            return {{},
                    path + QStringLiteral(" is a symbolic link, which copies are never written "
                                          "through")};
        if (!S_ISDIR(info.st_mode))
            return {{}, path + QStringLiteral(" is in the way: it is not a folder")};
    }
    return Because(path, err);
}

}  // namespace

bool PartsBelow(const QString& base, const QString& path, QStringList& parts) {
    const QString cleanBase = QDir::cleanPath(base);
    const QString cleanPath = QDir::cleanPath(path);
    parts.clear();
    if (cleanPath == cleanBase) return true;
    // The closing slash keeps /a/bc from counting as below /a/b, while /a/b/c/d gives c and d. A
    // base of / already has it.
    const QString prefix = cleanBase.endsWith(u'/') ? cleanBase : cleanBase + u'/';
    if (!cleanPath.startsWith(prefix)) return false;
    parts = cleanPath.mid(prefix.size()).split(u'/');
    return true;
}

Outcome<int> OpenFolderBelow(const QString& base, const QStringList& parts, bool make,
                             mode_t lastMode, QStringList* made) {
    int folder = ::open(QFile::encodeName(base).constData(), kFolderFlags);
    if (folder < 0) return Because(base, errno);
    QString path = base;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path = JoinPath(path, parts[i]);
        const QByteArray name = QFile::encodeName(parts[i]);
        // O_NOFOLLOW guards only the last name of a path, so it covers each part only because
        // parts are opened singly.
        int next = ::openat(folder, name.constData(), kFolderFlags | O_NOFOLLOW);
        if (next < 0 && errno == ENOENT && make) {
            const mode_t mode = i + 1 == parts.size() ? lastMode : 0777;
            if (::mkdirat(folder, name.constData(), mode) == 0) {
                if (made) *made << path;
            } else if (errno != EEXIST) {
                const int err = errno;
                ::close(folder);
                return Because(path, err);
            }
            // After EEXIST another process made the entry: it is not listed in made, and the same
            // flags still refuse a link or a file.
            next = ::openat(folder, name.constData(), kFolderFlags | O_NOFOLLOW);
        }
        if (next < 0) {
            // Must come before the close, which would invalidate folder and could change errno.
            Failure refused = Refusal(folder, name, path, errno);
            ::close(folder);
            return refused;
        }
        ::close(folder);
        folder = next;
    }
    return folder;
}

}  // namespace tavlo
