#pragma once

#include <sqlite3.h>
#include <QByteArrayView>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavlo {

// Runs a prepared insert of table Data rows on a thread of its own, batch by batch, so
// that a save gathers the next rows while SQLite stores the last ones. The statement
// takes the node index, the record index and three texts, in that order. The caller
// must not use the connection until Finish returns.
class RowInserter {
  public:
    explicit RowInserter(sqlite3_stmt* insert);
    ~RowInserter();  // stops at once; what was not stored yet is dropped
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    // Copies the row; false once an insert has failed.
    bool Add(qint64 node, qint64 index, QByteArrayView kind, QByteArrayView path,
             QByteArrayView description);
    // Stores what is left and waits for it; false when any insert failed.
    bool Finish();

  private:
    struct Row {
        qint64 node;
        qint64 index;
        size_t ends[3];  // where each text ends in the batch's bytes
    };
    struct Batch {
        std::string bytes;
        std::vector<Row> rows;
    };
    void Submit();
    void Run();
    bool Insert(const Batch& batch);

    sqlite3_stmt* insert_;
    Batch filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queued_;
    std::vector<Batch> spare_;  // stored batches, reused for their capacity
    bool closing_ = false;
    bool stopping_ = false;
    std::atomic<bool> failed_{false};  // read by the producer without the lock
    bool busy_ = false;
    std::thread thread_;
};

}  // namespace tavlo
