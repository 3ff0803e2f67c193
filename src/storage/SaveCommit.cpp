#include "storage/SaveCommit.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "common/AtomicFile.h"
#include "common/RegularFile.h"

namespace tavlo {

namespace {

const QString kStagedSuffix = QStringLiteral(".tavlo-new");
const QString kMarkerName = QStringLiteral("save-commit.tavlo");

// A committed file: its name, the staged file that holds its new content, and the names
// the replaced file is kept under (empty: none).
struct Staged {
    QString name;
    QString staged;
    QString backup;
    QString setAside;
};

QString MarkerPath(const QString& dataFolder) {
    return dataFolder + u'/' + kMarkerName;
}

bool IsPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && name != u"." && name != u"..";
}

// The marker lists the set, a line per file: "name/staged name/backup name", followed by
// "/set-aside name" where there is one ('/' never occurs in a file name).
QByteArray EncodeMarker(const QList<Staged>& files) {
    QByteArray text;
    for (const Staged& f : files) {
        QString line = f.name + u'/' + f.staged + u'/' + f.backup;
        if (!f.setAside.isEmpty()) line += u'/' + f.setAside;
        text += line.toUtf8() + '\n';
    }
    return text;
}

QList<Staged> ReadMarker(const QString& dataFolder) {
    // A FIFO or a device under the marker's name must not stall or flood the reader.
    RegularFile file(MarkerPath(dataFolder));
    QList<Staged> files;
    QByteArray text;
    if (!file.IsOpen() || !file.Read(1 << 16, text)) return files;
    for (const QByteArray& line : text.split('\n')) {
        Staged f;
        if (line.startsWith('+') || line.startsWith('-')) {
            // Written by earlier versions: one staged name, the "~" backup or none.
            f.name = QString::fromUtf8(line.mid(1));
            f.staged = f.name + kStagedSuffix;
            if (line.startsWith('+')) f.backup = u'~' + f.name;
        } else {
            const QStringList parts = QString::fromUtf8(line).split(u'/');
            if (parts.size() != 3 && parts.size() != 4) continue;
            f = {parts[0], parts[1], parts[2], parts.value(3)};
        }
        // Only plain names of this folder: a damaged marker must not reach elsewhere.
        if (IsPlainName(f.name) && IsPlainName(f.staged) &&
            (f.backup.isEmpty() || IsPlainName(f.backup)) &&
            (f.setAside.isEmpty() || IsPlainName(f.setAside)))
            files.append(f);
    }
    return files;
}

const Staged* FindCommitted(const QList<Staged>& files, const QString& name) {
    for (const Staged& f : files)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

bool Exists(const QString& path) {
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool IsFolder(const QString& path) {
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// No rename replaces a folder: one standing where a file of the set goes would stop the
// commit halfway, and every later writer with it. Found before the marker, it stops the
// commit while nothing has changed.
Done NoFolderInTheWay(const QString& dataFolder, const QList<Staged>& files) {
    for (const Staged& f : files)
        for (const QString& name : {f.name, f.backup, f.setAside}) {
            const QString path = dataFolder + u'/' + name;
            if (name.isEmpty() || !IsFolder(path)) continue;
            return Failure{QStringLiteral("%1 is a folder where the package keeps a file; move it "
                                          "away and try again.")
                               .arg(path)};
        }
    return {};
}

// Staged files are written by a save, always as regular files; anything else under a
// staged name is never put in place of a package file.
bool IsRegularFile(const QString& path) {
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Puts one staged file in place; safe to repeat after an interruption at any step, and
// the file under its own name is there throughout.
Done Apply(const QString& dataFolder, const Staged& file, const FileFaults& faults) {
    const QString target = dataFolder + u'/' + file.name;
    const QString staged = dataFolder + u'/' + file.staged;
    if (!Exists(staged)) return {};  // done before the interruption
    if (!IsRegularFile(staged))
        return Failure{QStringLiteral("%1 is not a regular file").arg(staged)};
    if (Exists(target))
        for (const QString& kept : {file.setAside, file.backup})
            if (!kept.isEmpty())
                if (Done copied = KeepCopyOf(target, dataFolder + u'/' + kept, faults); !copied)
                    return copied;
    return ReplaceFileAtomically(staged, target, faults);
}

Done ApplyAll(const QString& dataFolder, const QList<Staged>& files, const FileFaults& faults) {
    for (const Staged& file : files)
        if (Done applied = Apply(dataFolder, file, faults); !applied) return applied;
    return RemoveFileDurably(MarkerPath(dataFolder), faults);
}

}  // namespace

SaveCommit::SaveCommit(QString dataFolder, FileFaults faults)
    : dataFolder_(std::move(dataFolder)),
      faults_(std::move(faults)),
      token_(QString::number(QRandomGenerator::system()->generate64(), 36)) {}

QString SaveCommit::StagedName(const QString& name) const {
    return name + kStagedSuffix + u'-' + token_;
}

QString SaveCommit::StagedPath(const QString& name) const {
    return dataFolder_ + u'/' + StagedName(name);
}

Done SaveCommit::WriteMarker(const QList<Entry>& entries, const QByteArray& marker) {
    const QString path = MarkerPath(dataFolder_);
    const Done written = WriteFileAtomically(path, marker, {}, faults_);
    if (written) return {};
    // Renamed into place before its folder failed to sync, the marker is taken back while
    // the staged files are all there, so that a crash cannot bring it back without them;
    // one that cannot be removed stands, and the commit with it.
    if (Exists(path) && !RemoveFileDurably(path, faults_) && Exists(path)) return {};
    Abandon(entries);
    return written;
}

Outcome<SaveCommit::Committed> SaveCommit::Commit(const QList<Entry>& entries) {
    QList<Staged> files;
    for (const Entry& e : entries) files.append({e.name, StagedName(e.name), e.backup, e.setAside});
    if (Done clear = NoFolderInTheWay(dataFolder_, files); !clear) {
        Abandon(entries);
        return clear.Why();
    }
    if (Done marked = WriteMarker(entries, EncodeMarker(files)); !marked) return marked.Why();
    if (Done applied = ApplyAll(dataFolder_, files, faults_); !applied)
        return Committed{applied.Why()};
    return Committed{};
}

Outcome<SaveCommit::Committed> SaveCommit::CommitNew(const QList<Entry>& entries) {
    QList<Staged> files;
    QList<QPair<QString, QString>> places;
    for (const Entry& e : entries) {
        files.append({e.name, StagedName(e.name), QString(), QString()});
        places.append({StagedPath(e.name), dataFolder_ + u'/' + e.name});
    }
    // The marker names files already on the disk, so that a save stopped among the
    // renames is completed by the next reader or writer, as after Commit.
    Done ready;
    for (const auto& place : places)
        if (ready = SyncFile(place.first, faults_); !ready) break;
    if (ready) ready = NoFolderInTheWay(dataFolder_, files);
    if (!ready) {
        Abandon(entries);
        return ready.Why();
    }
    if (Done marked = WriteMarker(entries, EncodeMarker(files)); !marked) return marked.Why();
    if (Done placed = PlaceNewFiles(places, faults_); !placed) return Committed{placed.Why()};
    // Gone without a sync of its own: a marker that comes back after a crash finds its
    // files in place, and goes then.
    QFile::remove(MarkerPath(dataFolder_));
    return Committed{};
}

void SaveCommit::Abandon(const QList<Entry>& entries) {
    for (const Entry& entry : entries) QFile::remove(StagedPath(entry.name));
}

Done SaveCommit::Recover(const QString& dataFolder, const FileFaults& faults) {
    const QDir dir(dataFolder);
    if (!dir.exists()) return {};
    if (Exists(MarkerPath(dataFolder)))
        if (Done applied = ApplyAll(dataFolder, ReadMarker(dataFolder), faults); !applied)
            return applied;
    // What is still staged belongs to saves that never reached their commit.
    for (const QString& name :
         dir.entryList({u'*' + kStagedSuffix + u'*'}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
    RemoveStaleTemporaries(dataFolder);
    return {};
}

QString SaveCommit::EffectivePath(const QString& dataFolder, const QString& name) {
    if (Exists(MarkerPath(dataFolder))) {
        const QList<Staged> committed = ReadMarker(dataFolder);
        if (const Staged* file = FindCommitted(committed, name)) {
            const QString staged = dataFolder + u'/' + file->staged;
            if (IsRegularFile(staged)) return staged;
        }
    }
    return dataFolder + u'/' + name;
}

bool SaveCommit::HasCommittedFile(const QString& dataFolder, const QString& name) {
    return EffectivePath(dataFolder, name) != dataFolder + u'/' + name;
}

QByteArray SaveCommit::FolderStamp(const QString& dataFolder) {
    QByteArray stamp;
    const QDir dir(dataFolder);
    for (const QString& name : dir.entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat info;
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &info) != 0) continue;
        stamp += name.toUtf8() + ' ' + QByteArray::number(qulonglong(info.st_ino)) + ' ' +
                 QByteArray::number(qlonglong(info.st_size)) + ' ' +
                 QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.' +
                 QByteArray::number(qlonglong(info.st_mtim.tv_nsec)) + '\n';
    }
    return stamp;
}

QString UnfinishedCommitText(const QString& dataFolder, const QString& cause) {
    return QStringLiteral(
               "The change is made, and every program reading the package sees it, but not "
               "all of its files could be put in place in %1; the next program that writes "
               "the package finishes that.\n")
               .arg(dataFolder) +
           cause;
}

}  // namespace tavlo
