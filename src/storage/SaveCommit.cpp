#include "storage/SaveCommit.h"

#include <QDir>
#include <QFile>

#include "common/AtomicFile.h"

namespace tavlo {

namespace {

const QString kStagedSuffix = QStringLiteral(".tavlo-new");
const QString kMarkerName = QStringLiteral("save-commit.tavlo");

QString MarkerPath(const QString& dataFolder) {
    return dataFolder + u'/' + kMarkerName;
}

// The marker lists the set: one line per file, "+" when it keeps a backup.
QByteArray EncodeEntries(const QList<SaveCommit::Entry>& entries) {
    QByteArray text;
    for (const SaveCommit::Entry& e : entries)
        text += (e.keepsBackup ? "+" : "-") + e.name.toUtf8() + "\n";
    return text;
}

QList<SaveCommit::Entry> ReadMarker(const QString& dataFolder) {
    QFile file(MarkerPath(dataFolder));
    QList<SaveCommit::Entry> entries;
    if (!file.open(QIODevice::ReadOnly)) return entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line.mid(1));
        // Only plain names of this folder: a damaged marker must not reach elsewhere.
        if (line.size() < 2 || name.contains(u'/') || name == u".." || name == u".") continue;
        entries.append({name, line.startsWith('+')});
    }
    return entries;
}

bool Exists(const QString& path) {
    return QFile::exists(path);
}

// Puts one staged file in place; safe to repeat after an interruption at any step.
bool Apply(const QString& dataFolder, const SaveCommit::Entry& entry, QString* error) {
    const QString target = dataFolder + u'/' + entry.name;
    const QString staged = target + kStagedSuffix;
    if (!Exists(staged)) return true;  // done before the interruption
    if (entry.keepsBackup && Exists(target) &&
        !ReplaceFileAtomically(target, dataFolder + QStringLiteral("/~") + entry.name, error))
        return false;
    return ReplaceFileAtomically(staged, target, error);
}

}  // namespace

QString SaveCommit::StagedPath(const QString& name) const {
    return dataFolder_ + u'/' + name + kStagedSuffix;
}

bool SaveCommit::Commit(const QList<Entry>& entries, QString* error) {
    if (!WriteFileAtomically(MarkerPath(dataFolder_), EncodeEntries(entries), error)) {
        Abandon(entries);
        return false;
    }
    bool ok = true;
    for (const Entry& entry : entries) ok = ok && Apply(dataFolder_, entry, error);
    if (!ok) return false;
    QFile::remove(MarkerPath(dataFolder_));
    return true;
}

void SaveCommit::Abandon(const QList<Entry>& entries) {
    for (const Entry& entry : entries) QFile::remove(StagedPath(entry.name));
}

void SaveCommit::Recover(const QString& dataFolder) {
    const QDir dir(dataFolder);
    if (!dir.exists()) return;
    if (Exists(MarkerPath(dataFolder))) {
        bool ok = true;
        for (const Entry& entry : ReadMarker(dataFolder))
            ok = ok && Apply(dataFolder, entry, nullptr);
        if (ok) QFile::remove(MarkerPath(dataFolder));
    } else {
        for (const QString& name :
             dir.entryList({u'*' + kStagedSuffix}, QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(name));
    }
    RemoveStaleTemporaries(dataFolder);
}

QString SaveCommit::EffectivePath(const QString& dataFolder, const QString& name) {
    const QString target = dataFolder + u'/' + name;
    if (Exists(MarkerPath(dataFolder)) && Exists(target + kStagedSuffix))
        return target + kStagedSuffix;
    return target;
}

}  // namespace tavlo
