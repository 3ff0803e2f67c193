/*
 * Converts between a package's operateinfo text and in-memory history lists, and keeps the saved
 * folder in the same text. The format is line based: a section name stands alone on its line, and
 * each value follows on its own line behind a leading Y. Reading decodes and splits the bytes,
 * then walks the lines while remembering which list the current section feeds; writing builds the
 * same lines and joins them. The folder entry goes first and has its own reader, so the folder can
 * be fetched without filling any list.
 */
#include "storage/OperateInfo.h"

#include <QFile>
#include <QFileInfo>

#include "common/AtomicFile.h"
#include "common/FileContent.h"
#include "common/NewestFirst.h"
#include "common/TextCodec.h"
#include "common/TextLines.h"
#include "storage/PackagePath.h"

namespace tavlo {

namespace {

const QString kFileName = QStringLiteral("operateinfo");
const QString kFolderSection = QStringLiteral("DataFolderPath");
const QString kPathSection = QStringLiteral("Path");
const QString kFindTextSection = QStringLiteral("FindText");
const QString kReplaceTextSection = QStringLiteral("ReplaceText");
const QString kReplaceValSection = QStringLiteral("ReplaceVal");

// No section name begins with Y in either case, so testing for a value first can't hide a section.
// An empty line is not a value.
bool IsValueLine(const QString& line) {
    return line.startsWith(u'Y', Qt::CaseInsensitive);
}

bool IsSection(const QString& line, const QString& section) {
    return line.compare(section, Qt::CaseInsensitive) == 0;
}

bool IsFindSection(const QString& line) {
    return IsSection(line, kFindTextSection) || IsSection(line, kReplaceTextSection) ||
           IsSection(line, kReplaceValSection);
}

// The Y keeps a value that equals a section name from being read as one: the value "Path" is
// stored as "YPath".
void AppendSection(QStringList& lines, const QString& section, const QStringList& values) {
    lines << section;
    for (const QString& value : values) lines << u'Y' + value;
}

// The file's content; a file that cannot be read is deleted.
bool ReadOrDelete(const QString& filePath, QByteArray& bytes) {
    Outcome<QByteArray> read = ReadWholeFile(filePath);
    if (read) {
        bytes = std::move(read).Value();
        return true;
    }
    // The caller's bytes stay as they were on this path, so a buffer that came in empty is still
    // empty.
    QFile::remove(filePath);
    return false;
}

}  // namespace

void AddToHistory(QStringList& items, const QString& text, int maximum) {
    if (text.isEmpty()) return;
    AddNewest(items, text, maximum, [](const QString& a, const QString& b) { return a == b; });
}

// Returns the member list itself, so the reader appends straight into it. An unknown name gives
// null.
QStringList* TQvsaveOperateInfo::ListOfSection(const QString& section) {
    if (IsSection(section, kPathSection)) return &Path;
    if (IsSection(section, kFindTextSection)) return &FindText;
    if (IsSection(section, kReplaceTextSection)) return &ReplaceText;
    if (IsSection(section, kReplaceValSection)) return &ReplaceVal;
    return nullptr;
}

void TQvsaveOperateInfo::ReadHistories(const QString& filePath) {
    if (!QFileInfo::exists(filePath)) return;
    QByteArray bytes;
    // The result can be ignored: after a failed read the bytes are still empty, and parsing them
    // just clears the lists.
    ReadOrDelete(filePath, bytes);
    ReadHistoriesFromBytes(bytes);
}

void TQvsaveOperateInfo::Clear() {
    Path.clear();
    FindText.clear();
    ReplaceText.clear();
    ReplaceVal.clear();
}

void TQvsaveOperateInfo::ReadHistoriesFromBytes(QByteArrayView bytes) {
    Clear();
    QStringList* current = nullptr;
    const QStringList lines = SplitLines(DecodeText(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (IsValueLine(line)) {
            // A bare "Y" would add an empty entry, and a value under no known section has no list
            // to go to; both are dropped. "Yabc" adds "abc".
            if (line.size() > 1 && current) current->append(line.mid(1));
        } else if (IsSection(line, kFolderSection)) {
            ++i;  // its value is no history entry
        } else {
            // An unknown or empty line sets this to null, so the values after it are skipped until
            // the next known section.
            current = ListOfSection(line);
        }
    }
}

QByteArray TQvsaveOperateInfo::HistoriesBytes(const QString& packageFolder, bool historiesIncluded,
                                              bool encryptedPackage) const {
    QStringList lines;
    // For the folder C:\Docs and one path entry a, the lines are DataFolderPath, YC:\Docs, Path,
    // Ya.
    AppendSection(lines, kFolderSection, {packageFolder});
    if (historiesIncluded) AppendSection(lines, kPathSection, Path);
    if (historiesIncluded && !encryptedPackage) {
        AppendSection(lines, kFindTextSection, FindText);
        AppendSection(lines, kReplaceTextSection, ReplaceText);
        AppendSection(lines, kReplaceValSection, ReplaceVal);
    }
    return JoinLines(lines);
}

Done TQvsaveOperateInfo::WriteHistories(const QString& packageFolder, bool historiesIncluded,
                                        const FileFaults& faults) const {
    return WriteFileAtomically(PackageFile(packageFolder, kFileName),
                               HistoriesBytes(packageFolder, historiesIncluded), {}, faults);
}

Done RemoveFindHistories(const QString& filePath, const FileFaults& faults) {
    if (!QFileInfo::exists(filePath)) return {};
    const Outcome<QByteArray> bytes = ReadWholeFile(filePath);
    // Unlike the history reader, a failed read here leaves the file in place and hands the cause
    // to the caller.
    if (!bytes) return bytes.Why();
    // Lines are passed over as reading takes them: a find section runs up to the next
    // section, and the folder entry's value is never taken for a section.
    const QStringList lines = SplitLines(DecodeText(*bytes));
    QStringList kept;
    bool inFindSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!IsValueLine(line)) {
            inFindSection = IsFindSection(line);
            // Keeps the section name and steps to its value, which the line below then keeps
            // whatever it looks like. On a last line without a value, the name itself is kept
            // there.
            if (IsSection(line, kFolderSection) && i + 1 < lines.size()) kept << lines[i++];
        }
        if (!inFindSection) kept << lines[i];
    }
    // Lines are only dropped, never altered, so equal counts mean there is nothing to rewrite.
    // DataFolderPath, YC:\Docs, Path, Ya, FindText, Yb keeps 4 of 6 and is written.
    if (kept.size() == lines.size()) return {};
    return WriteFileAtomically(filePath, JoinLines(kept), {}, faults);
}

// May delete the file, so a caller that must not write the package reads the bytes itself and uses
// SavedFolderFromBytes.
QString ReadSavedFolder(const QString& filePath) {
    QByteArray bytes;
    if (!QFileInfo::exists(filePath) || !ReadOrDelete(filePath, bytes)) return {};
    return SavedFolderFromBytes(bytes);
}

QString SavedFolderFromBytes(QByteArrayView bytes) {
    const QStringList lines = SplitLines(DecodeText(bytes));
    // Stopping one line early keeps the lookup of the following value in range; a section name on
    // the last line yields no folder.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!IsSection(lines[i], kFolderSection)) continue;
        // Only a value line holds the folder: a bare "Y" or a section name in its place
        // would be taken for a folder and re-base link paths that merely start alike.
        const QString& value = lines[i + 1];
        // The first folder entry decides, even when its value is unusable; later ones are not
        // tried.
        return IsValueLine(value) ? value.mid(1) : QString();
    }
    return {};
}

}  // namespace tavlo
