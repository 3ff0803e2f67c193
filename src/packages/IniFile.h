#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "common/AtomicFile.h"
#include "common/Outcome.h"

namespace tavlo {

// A plain INI file: "[section]" lines and "key=value" lines. Sections and keys match
// without regard to case, values are taken as written (a value "D:\Songs" keeps its
// backslash; nothing is escaped or quoted), and surrounding blanks are dropped as other
// INI readers do. Rewriting keeps every other line, comments and unknown keys included.
class IniFile {
  public:
    // Reads the file; a missing file gives an empty one. A file that exists but cannot be
    // read fails and gives an empty one.
    Done Load(const QString& path);
    // Takes INI text; lines that are neither sections nor entries are kept but ignored.
    void Parse(QByteArrayView bytes);

    // The value of the first such key in the first such section, or fallback.
    QString Value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // Sets the key, adding it (and the section) when missing.
    void SetValue(const QString& section, const QString& key, const QString& value);

    // The text as written: UTF-8, CR LF after every line.
    QByteArray Bytes() const;
    // Writes the file atomically; on failure the old file stays.
    Done Save(const QString& path, const FileFaults& faults = {}) const;

  private:
    // The line index of the section header, or -1.
    qsizetype FindSection(const QString& section) const;
    // The line index of the key inside the section that starts after header, or -1.
    qsizetype FindKey(qsizetype header, const QString& key) const;
    // The index just past the section's last line that is not blank.
    qsizetype SectionEnd(qsizetype header) const;

    QStringList lines_;
};

}  // namespace tavlo
