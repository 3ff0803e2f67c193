#include "packages/IniFile.h"

#include <QFileInfo>
#include <optional>

#include "common/AtomicFile.h"
#include "common/FileContent.h"
#include "common/TextCodec.h"
#include "common/TextLines.h"

namespace tavlo {

namespace {

// The name of a "[name]" line; nothing for any other line.
std::optional<QString> SectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    // Text after the first "]" is ignored: in "[Main] x" the bracket is at 5, and the 4 characters
    // from 1 give "Main". "[]" still counts as a header, with an empty name, and so ends the
    // section before it.
    const qsizetype close = trimmed.indexOf(u']');
    if (!trimmed.startsWith(u'[') || close < 0) return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

bool IsComment(const QString& trimmed) {
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// Splits a "key=value" line; false for any other line.
bool SplitEntry(const QString& line, QString& key, QString& value) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || IsComment(trimmed) || trimmed.startsWith(u'[')) return false;
    const qsizetype equals = trimmed.indexOf(u'=');
    // This refuses both a line without "=" (-1) and one that starts with it (0). The first "="
    // splits the line, so "a=b=c" gives key "a" and value "b=c".
    if (equals <= 0) return false;
    key = trimmed.left(equals).trimmed();
    value = trimmed.mid(equals + 1).trimmed();
    return !key.isEmpty();
}

}  // namespace

Done IniFile::Load(const QString& path) {
    lines_.clear();
    if (!QFileInfo::exists(path)) return {};
    const Outcome<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) return bytes.Why();
    Parse(*bytes);
    return {};
}

void IniFile::Parse(QByteArrayView bytes) {
    lines_ = SplitLines(DecodeText(bytes));
}

qsizetype IniFile::FindSection(const QString& section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (const auto name = SectionName(lines_[i]);
            name && name->compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype IniFile::FindKey(qsizetype header, const QString& key) const {
    QString name, value;
    // The search ends at the next header, so a key of the same name in a later section is not
    // found. The caller must pass a real header index: -1 would search the lines above the first
    // section.
    for (qsizetype i = header + 1; i < lines_.size() && !SectionName(lines_[i]); ++i)
        if (SplitEntry(lines_[i], name, value) && name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype IniFile::SectionEnd(qsizetype header) const {
    qsizetype end = header + 1;
    // For "[A]", "x=1", a blank line and "[B]" the result is 2, so a new entry lands below "x=1"
    // and the blank line still separates the sections. A section without entries gives the line
    // after its header.
    for (qsizetype i = header + 1; i < lines_.size() && !SectionName(lines_[i]); ++i)
        if (!lines_[i].trimmed().isEmpty()) end = i + 1;
    return end;
}

QString IniFile::Value(const QString& section, const QString& key, const QString& fallback) const {
    const qsizetype header = FindSection(section);
    const qsizetype at = header < 0 ? -1 : FindKey(header, key);
    if (at < 0) return fallback;
    QString name, value;
    SplitEntry(lines_[at], name, value);
    return value;
}

void IniFile::SetValue(const QString& section, const QString& key, const QString& value) {
    const QString entry = key + u'=' + value;
    qsizetype header = FindSection(section);
    if (header < 0) {
        // A blank line sets the new section apart, unless the text is empty or already ends with
        // one.
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_ << QString();
        lines_ << u'[' + section + u']';
        header = lines_.size() - 1;
    }
    const qsizetype at = FindKey(header, key);
    if (at >= 0)
        lines_[at] = entry;
    else
        lines_.insert(SectionEnd(header), entry);
}

QByteArray IniFile::Bytes() const {
    return JoinLines(lines_);
}

Done IniFile::Save(const QString& path, const FileFaults& faults) const {
    return WriteFileAtomically(path, Bytes(), {}, faults);
}

}  // namespace tavlo
