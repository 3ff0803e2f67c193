/*
 * Walks the outline tree and stores a row for each link through one prepared insert. WriteFileInfo
 * owns the connection and the transaction, and InsertRows does the walk and reports the first
 * failure, on which everything is rolled back.
 */
#include "storage/FileInfoRows.h"

#include <QFileInfo>

#include "common/TQvProgressBar.h"
#include "storage/Database.h"
#include "storage/ProgramDatabases.h"

namespace tavlo {

namespace {

// Each row carries i and j, which lead back to NodeAt(i)->LinkAt(j); a node without links adds no
// row.
bool InsertRows(const TNodeTree& tree, TQvQuery& insert, TQvProgressBar& progress) {
    const int count = tree.Count();
    for (int i = 0; i < count; ++i) {
        progress.SetPosition(i, count);
        const TNode* node = tree.NodeAt(i);
        for (int j = 0; j < node->LinkCount(); ++j) {
            const LinkFields record = node->LinkAt(j);
            const QString path = record.path.toString();
            const QFileInfo target(path);
            insert.Reset();  // the last run must end before new values can be bound
            insert.BindInteger(1, i);
            insert.BindInteger(2, j);
            insert.BindText(3, record.kind);
            insert.BindText(4, path);
            insert.BindText(5, path.toUpper());
            insert.BindText(6, record.description.toString());
            // Both flags are 0 when nothing exists at the path.
            insert.BindInteger(7, target.isFile() ? 1 : 0);
            insert.BindInteger(8, target.isDir() ? 1 : 0);
            if (!insert.Execute()) return false;
        }
    }
    return true;
}

}  // namespace

bool WriteFileInfo(const TNodeTree& tree, TQvProgressBar& progress) {
    progress.SetPosition(0);
    const QString scratch = ScratchDatabase();
    // Stays null when there is no scratch database or it cannot be opened; the function then
    // returns false.
    std::shared_ptr<TQvConnection> connection;
    if (!scratch.isEmpty()) {
        Opened<std::shared_ptr<TQvConnection>> opened = OpenConnection(scratch);
        if (opened) connection = std::move(*opened);
    }
    bool written = false;
    if (connection && connection->BeginTransaction()) {
        TQvQuery insert;
        insert.SetConnection(connection);
        written =
            insert.Prepare(QLatin1String(kInsertScratchLink)) && InsertRows(tree, insert, progress);
        // Closed before the transaction ends, whether or not the rows went in. A failed commit
        // also turns the result to false.
        insert.Close();
        if (written)
            written = connection->Commit();
        else
            connection->Rollback();
    }
    progress.SetPosition(0);
    return written;
}

}  // namespace tavlo
