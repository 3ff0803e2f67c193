#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "common/AtomicFile.h"

namespace tavlo {

// Newest-first history of a drop-down box, at most maximum entries, each once (letter
// case counts). An empty text adds nothing.
void AddToHistory(QStringList& items, const QString& text, int maximum);

// The drop-down histories of a package (the path box of the main window and the three
// boxes of the find dialog), kept in <package>/Tavlo/operateinfo together with the
// folder the package was saved to. The boxes show these lists and change them.
class TQvsaveOperateInfo {
  public:
    // Entries each history keeps.
    static constexpr int kMaximum = 15;
    QStringList Path;
    QStringList FindText;
    QStringList ReplaceText;
    QStringList ReplaceVal;

    // Reads the histories of an existing file; a file that cannot be read is deleted
    // and leaves the histories empty. A missing file changes nothing.
    void ReadHistories(const QString& filePath);
    // Reads the histories from the file's content.
    void ReadHistoriesFromBytes(QByteArrayView bytes);
    // Empties every list.
    void Clear();
    // The file's content for a package folder: the folder entry, then the histories
    // when they are included (export writes a package without them). The find dialog's
    // histories are pieces of link paths, which an encrypted package holds only
    // encrypted: its file keeps the path history alone, and they last as long as the
    // package stays open.
    QByteArray HistoriesBytes(const QString& packageFolder, bool historiesIncluded,
                              bool encryptedPackage = false) const;
    // Writes <packageFolder>/Tavlo/operateinfo atomically.
    Done WriteHistories(const QString& packageFolder, bool historiesIncluded,
                        const FileFaults& faults = {}) const;

  private:
    QStringList* ListOfSection(const QString& section);
};

// Rewrites an operateinfo file without the find dialog's histories, as a package that
// is given a password keeps it; the rest stays as it was. A missing file, or one without
// them, is left untouched. Fails, with the cause, when the file could not be rewritten.
Done RemoveFindHistories(const QString& filePath, const FileFaults& faults = {});

// The folder recorded under "DataFolderPath", or empty text when the file, the entry or
// its value is missing. A file that cannot be read is deleted.
QString ReadSavedFolder(const QString& filePath);
QString SavedFolderFromBytes(QByteArrayView bytes);

}  // namespace tavlo
