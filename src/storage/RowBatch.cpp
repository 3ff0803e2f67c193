/*
 * Packs rows into one byte buffer and shows them to SQLite as a read-only virtual table, so a
 * single statement can read a batch straight from memory. The owner registers the address of its
 * batch pointer once and may point it at another batch between statements. In a scan, Filter picks
 * up the current batch and goes to row 0, then Eof, Column and Next walk the rows. The batch must
 * stay unchanged while a scan runs.
 */
#include "storage/RowBatch.h"

#include <new>

namespace tavlo {

void RowBatch::Add(qint64 node, qint64 index, QByteArrayView kind, QByteArrayView path,
                   QByteArrayView description) {
    Row row{node, index, {}};
    const QByteArrayView texts[] = {kind, path, description};
    // An empty text adds no bytes but still records its end: ab, empty and xyz in the first row
    // give the ends 2, 2 and 5.
    for (int i = 0; i < 3; ++i) {
        if (!texts[i].isEmpty()) bytes_.append(texts[i].data(), size_t(texts[i].size()));
        row.ends[i] = bytes_.size();
    }
    rows_.push_back(row);
}

void RowBatch::Clear() {
    bytes_.clear();
    rows_.clear();
}

QByteArrayView RowBatch::Text(size_t row, int text) const {
    // A text starts where the one before it ended, across rows too: with the ends 2, 2 and 5 in
    // row 0, its text 2 covers bytes 2 to 4, and text 0 of row 1 starts at 5.
    const size_t start = text > 0  ? rows_[row].ends[text - 1]
                         : row > 0 ? rows_[row - 1].ends[2]
                                   : 0;
    return QByteArrayView(bytes_.data() + start, qsizetype(rows_[row].ends[text] - start));
}

namespace {

struct BatchTable {
    // The base comes first, so SQLite's pointer to it can be cast back to the whole struct;
    // BatchCursor relies on the same.
    sqlite3_vtab base{};
    const RowBatch* const* current = nullptr;
};

struct BatchCursor {
    sqlite3_vtab_cursor base{};
    const RowBatch* batch = nullptr;
    size_t row = 0;
};

int Connect(sqlite3* db, void* current, int, const char* const*, sqlite3_vtab** table, char**) {
    const int rc = sqlite3_declare_vtab(db, "create table x(a,b,c,d,e)");
    if (rc != SQLITE_OK) return rc;
    // No exception may pass through SQLite's C code, so running out of memory becomes a result
    // code.
    auto* created = new (std::nothrow) BatchTable;
    if (!created) return SQLITE_NOMEM;
    created->current = static_cast<const RowBatch* const*>(current);
    *table = &created->base;
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* table) {
    delete reinterpret_cast<BatchTable*>(table);
    return SQLITE_OK;
}

// Claims no constraint, so SQLite checks conditions itself over a full scan; the estimate is 0
// while no batch is set.
int BestIndex(sqlite3_vtab* table, sqlite3_index_info* info) {
    const RowBatch* batch = *reinterpret_cast<BatchTable*>(table)->current;
    info->estimatedRows = batch ? sqlite3_int64(batch->Size()) : 0;
    info->estimatedCost = double(info->estimatedRows);
    return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
    auto* opened = new (std::nothrow) BatchCursor;
    if (!opened) return SQLITE_NOMEM;
    *cursor = &opened->base;
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
    delete reinterpret_cast<BatchCursor*>(cursor);
    return SQLITE_OK;
}

BatchCursor& CursorOf(sqlite3_vtab_cursor* cursor) {
    return *reinterpret_cast<BatchCursor*>(cursor);
}

int Filter(sqlite3_vtab_cursor* cursor, int, const char*, int, sqlite3_value**) {
    BatchCursor& scan = CursorOf(cursor);
    scan.batch = *reinterpret_cast<BatchTable*>(cursor->pVtab)->current;
    scan.row = 0;
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* cursor) {
    ++CursorOf(cursor).row;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* cursor) {
    const BatchCursor& scan = CursorOf(cursor);
    return !scan.batch || scan.row >= scan.batch->Size();
}

int Column(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int column) {
    const BatchCursor& scan = CursorOf(cursor);
    if (column == 0) {
        sqlite3_result_int64(context, scan.batch->Node(scan.row));
    } else if (column == 1) {
        sqlite3_result_int64(context, scan.batch->Index(scan.row));
    } else {
        // The batch outlives the statement's step, so SQLite may read the bytes in place.
        const QByteArrayView text = scan.batch->Text(scan.row, column - 2);
        sqlite3_result_text64(context, text.data(), sqlite3_uint64(text.size()), SQLITE_STATIC,
                              SQLITE_UTF8);
    }
    return SQLITE_OK;
}

int Rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid) {
    *rowid = sqlite3_int64(CursorOf(cursor).row);
    return SQLITE_OK;
}

// Without xCreate the table exists on every connection it is registered on, under the
// module's name, and no schema entry is written for it.
sqlite3_module BatchModule() {
    sqlite3_module module{};
    module.xConnect = Connect;
    module.xBestIndex = BestIndex;
    module.xDisconnect = Disconnect;
    module.xOpen = Open;
    module.xClose = Close;
    module.xFilter = Filter;
    module.xNext = Next;
    module.xEof = Eof;
    module.xColumn = Column;
    module.xRowid = Rowid;
    return module;
}

// SQLite keeps a pointer to the module, not a copy, so it has static lifetime.
const sqlite3_module kBatchModule = BatchModule();

}  // namespace

bool RegisterRowBatchTable(sqlite3* db, const RowBatch* const* current) {
    return sqlite3_create_module_v2(db, kRowBatchTable, &kBatchModule,
                                    const_cast<const RowBatch**>(current), nullptr) == SQLITE_OK;
}

}  // namespace tavlo
