#pragma once

#include <sqlite3.h>
#include <QByteArrayView>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "storage/RowBatch.h"

namespace tavlo {

// Stores rows into table Data of a connection on a thread of its own, batch by batch,
// so that a save gathers the next rows while SQLite stores the last ones. The caller
// must not use the connection until Finish returns.
class RowInserter {
  public:
    // Null when the connection cannot take the rows; its error says why.
    static std::unique_ptr<RowInserter> Start(sqlite3* db);
    ~RowInserter();  // stops at once; what was not stored yet is dropped
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    // Copies the row; false once an insert has failed.
    bool Add(qint64 node, qint64 index, QByteArrayView kind, QByteArrayView path,
             QByteArrayView description);
    // Stores what is left and waits for it; false when any insert failed.
    bool Finish();

  private:
    explicit RowInserter(sqlite3* db) : db_(db) {}
    void Submit();
    void Run();
    bool Insert(const RowBatch& batch);

    sqlite3* db_;
    sqlite3_stmt* insert_ = nullptr;
    const RowBatch* storing_ = nullptr;  // what the insert reads
    RowBatch filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<RowBatch> queued_;
    std::vector<RowBatch> spare_;  // stored batches, reused for their capacity
    bool stopping_ = false;
    std::atomic<bool> failed_{false};  // read by the producer without the lock
    bool busy_ = false;
    std::thread thread_;
};

}  // namespace tavlo
