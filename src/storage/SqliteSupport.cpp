/*
 * Sets up SQLite and libsodium for the process and opens handles that all carry the same
 * restrictions. OpenSqliteHandle runs the setup itself and OpenMemoryDatabase goes through it, so
 * the allocator is offered to SQLite before either opens a connection. The allocator stores each
 * block's length in front of the caller's part, which tells it how much to wipe. Both open
 * functions return an SQLite result code and leave a null handle on failure.
 */
#include "storage/SqliteSupport.h"

#include <sodium.h>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "storage/WriteAheadLog.h"

namespace tavlo {

namespace {

// Each block starts with its size, padded so the caller's part stays 16-byte aligned.
constexpr size_t kBlockHeader = 16;

// Valid only for pointers that WipingMalloc returned, as it reads the length stored just before
// them.
size_t BlockSize(void* block) {
    size_t size;
    std::memcpy(&size, static_cast<unsigned char*>(block) - kBlockHeader, sizeof size);
    return size;
}

void* WipingMalloc(int size) {
    if (size <= 0) return nullptr;
    auto* base = static_cast<unsigned char*>(std::malloc(kBlockHeader + size_t(size)));
    if (!base) return nullptr;
    const size_t length = size_t(size);
    std::memcpy(base, &length, sizeof length);
    // A request for 100 bytes allocates 116 and returns the address 16 bytes in; WipingFree steps
    // back by the same 16.
    return base + kBlockHeader;
}

void WipingFree(void* block) {
    if (!block) return;
    sodium_memzero(block, BlockSize(block));
    std::free(static_cast<unsigned char*>(block) - kBlockHeader);
}

// realloc would leave the old block unwiped, so always move.
void* WipingRealloc(void* block, int size) {
    void* moved = WipingMalloc(size);
    // The old block stays intact and still belongs to SQLite, as it expects of a failed realloc.
    if (!moved) return nullptr;
    // Copies the smaller length: 100 bytes both when growing from 100 to 200 and when shrinking
    // from 200 to 100.
    std::memcpy(moved, block, std::min(BlockSize(block), size_t(size)));
    WipingFree(block);
    return moved;
}

int WipingSize(void* block) {
    return block ? int(BlockSize(block)) : 0;
}

// Rounds up to a multiple of 8: 13 becomes 16, and 16 stays 16.
int RoundUp(int size) {
    return (size + 7) & ~7;
}

int NoSetup(void*) {
    return SQLITE_OK;
}

void NoTeardown(void*) {}

const sqlite3_mem_methods kWipingMemory = {WipingMalloc, WipingFree, WipingRealloc, WipingSize,
                                           RoundUp,      NoSetup,    NoTeardown,    nullptr};

// The sqlite3_config calls must precede sqlite3_initialize, after which SQLite refuses them.
// sodium_init returns 1 when it has already run, so only a negative result is a failure.
bool SetUpLibraries() {
    // Fails harmlessly when SQLite was already in use; the blocks are then not wiped.
    sqlite3_config(SQLITE_CONFIG_MALLOC, &kWipingMemory);
    // Nobody reads the memory statistics; keeping them takes a global lock per allocation.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return sqlite3_initialize() == SQLITE_OK && sqlite3_libversion_number() > 0 &&
           sodium_init() >= 0;
}

void Configure(sqlite3* db, int option, int value) {
    sqlite3_db_config(db, option, value, nullptr);
}

}  // namespace

bool InitialiseDataAccess() {
    // Threads that arrive during the first call wait for it to finish. A failed setup is
    // remembered and not tried again.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = SetUpLibraries(); });
    return ready;
}

int OpenSqliteHandle(const QString& path, int flags, sqlite3** db) {
    *db = nullptr;
    if (!InitialiseDataAccess()) return SQLITE_ERROR;
    // Each connection is used by one thread at a time, so SQLite need not lock it on
    // every call.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), db, flags | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        Configure(*db, SQLITE_DBCONFIG_DEFENSIVE, 1);
        Configure(*db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
        Configure(*db, SQLITE_DBCONFIG_ENABLE_VIEW, 0);
        Configure(*db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0);
        Configure(*db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0);
        const bool ok = ExecuteSimple(*db, "PRAGMA cell_size_check=ON") &&
                        ExecuteSimple(*db, "PRAGMA temp_store=MEMORY");
        // The code has to be read here, while the handle is still open.
        if (!ok) rc = sqlite3_errcode(*db);
    }
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand out a handle even when it fails, and that one needs closing
        // too; closing null does nothing.
        sqlite3_close(*db);
        *db = nullptr;
    }
    return rc;
}

int OpenMemoryDatabase(unsigned char* image, sqlite3_int64 size, sqlite3** db, bool readOnly) {
    int rc = OpenSqliteHandle(QStringLiteral(":memory:"),
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
    if (rc != SQLITE_OK) {
        // SQLite has not taken the image over yet, so it is freed here. Once sqlite3_deserialize
        // has been called with FREEONCLOSE, SQLite frees it, even if that call fails.
        sqlite3_free(image);
        return rc;
    }
    // Has to come before the image is handed over, because an in-memory database cannot use a
    // write-ahead log.
    if (image) MarkAsRollbackJournal(reinterpret_cast<char*>(image), size);
    rc = sqlite3_deserialize(
        *db, "main", image, size, size,
        SQLITE_DESERIALIZE_FREEONCLOSE |
            (readOnly ? SQLITE_DESERIALIZE_READONLY : SQLITE_DESERIALIZE_RESIZEABLE));
    if (rc == SQLITE_OK && !ExecuteSimple(*db, "PRAGMA journal_mode=MEMORY"))
        rc = sqlite3_errcode(*db);
    if (rc != SQLITE_OK) {
        sqlite3_close(*db);
        *db = nullptr;
    }
    return rc;
}

bool ExecuteSimple(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString SqliteErrorText(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

}  // namespace tavlo
