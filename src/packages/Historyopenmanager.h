#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "common/Outcome.h"
#include "packages/Container.h"

namespace tavlo {

// One item of the Reopen submenu.
struct ReopenItem {
    QString caption;   // a hexadecimal digit, a blank and the folder
    QString folder;    // the entry as the list holds it
    int position = 0;  // of the entry in the recent list
};

// The recently opened package folders, newest first, kept in the file "Reopeninfo" of the
// program folder. They fill the Reopen submenu and the Open dialog's drop-down.
class THistoryOpenManager {
  public:
    static constexpr int kLimit = 15;

    // Reads the file when it exists.
    // faults: what the writes of the file meet (none in the program).
    THistoryOpenManager(int limit, const QString& filePath, FileFaults faults = {});

    // Called whenever the submenu should be refilled; the GUI fills it from VisibleItems.
    void SetMenuRebuilder(std::function<void()> rebuild) { rebuildMenu_ = std::move(rebuild); }

    // Puts the folder at the front (once, however it was spelt before), writes the file and refills
    // the submenu. A file that cannot be written fails and keeps its previous content.
    Done AddPath(const QString& folder);
    void RebuildMenu() const;

    // The entries the submenu shows: all but the open package's, numbered "0" to "9",
    // then "A" onwards.
    QList<ReopenItem> VisibleItems(const QString& openFolder) const;
    // What clicking an item opens: the package folder of the entry at position (empty text
    // for no entry), or why it no longer holds a package. A relative entry is taken inside
    // the open package's folder.
    Outcome<QString> CheckedFolder(int position, const QString& openFolder) const;

    const QStringList& Entries() const { return list_.Items(); }

  private:
    TSinglenessStringList list_;
    FileFaults faults_;
    std::function<void()> rebuildMenu_;
};

// <writable program folder>/Reopeninfo.
QString DefaultReopenFilePath();

}  // namespace tavlo
