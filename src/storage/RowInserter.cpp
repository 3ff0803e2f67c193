/*
 * Moves rows from a producer into SQLite through a short queue of batches. Add fills a batch,
 * Submit hands it over, and Run stores it on the worker thread with one insert; used batches come
 * back through spare_. mutex_ guards the queue, the spares and the busy and stopping flags, and
 * changed_ wakes both sides. After the first failed insert nothing more is stored.
 */
#include "storage/RowInserter.h"

#include "common/ThreadIfAny.h"
#include "storage/Statements.h"

namespace tavlo {

namespace {

constexpr size_t kBatchRows = 4096;
constexpr size_t kMostQueued = 2;  // bounds the memory a fast producer can fill

}  // namespace

std::unique_ptr<RowInserter> RowInserter::Start(sqlite3* db) {
    std::unique_ptr<RowInserter> inserter(new RowInserter(db));
    if (!RegisterRowBatchTable(db, &inserter->storing_) ||
        sqlite3_prepare_v3(db, kInsertPackageRows, -1, SQLITE_PREPARE_PERSISTENT,
                           &inserter->insert_, nullptr) != SQLITE_OK)
        return nullptr;
    // Without a thread of its own each batch is stored as it is submitted.
    inserter->thread_ = ThreadIfAny([raw = inserter.get()] { raw->Run(); });
    return inserter;
}

RowInserter::~RowInserter() {
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    sqlite3_finalize(insert_);
    // The table points into this object, so it goes with it.
    sqlite3_create_module_v2(db_, kRowBatchTable, nullptr, nullptr, nullptr);
}

bool RowInserter::Add(qint64 node, qint64 index, QByteArrayView kind, QByteArrayView path,
                      QByteArrayView description) {
    filling_.Add(node, index, kind, path, description);
    if (filling_.Size() >= kBatchRows) Submit();
    return !failed_.load(std::memory_order_relaxed);
}

void RowInserter::Submit() {
    if (!thread_.joinable()) {
        if (!failed_.load() && !Insert(filling_)) failed_ = true;
        filling_.Clear();
        return;
    }
    std::unique_lock lock(mutex_);
    // Run takes a batch off the queue before storing it, so memory holds at most 2 queued, 1 being
    // stored and 1 being filled while inserts succeed: 4 * 4096 = 16384 rows.
    changed_.wait(lock, [this] { return queued_.size() < kMostQueued || failed_.load(); });
    queued_.push_back(std::move(filling_));
    if (spare_.empty()) {
        filling_ = RowBatch();
    } else {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    filling_.Clear();
    lock.unlock();
    changed_.notify_all();
}

bool RowInserter::Finish() {
    if (!filling_.Empty()) Submit();
    std::unique_lock lock(mutex_);
    // busy_ covers a batch that has left the queue but is still being stored. After a failure Run
    // only discards batches, so the early return leaves no insert running.
    changed_.wait(lock, [this] { return (queued_.empty() && !busy_) || failed_.load(); });
    return !failed_.load();
}

void RowInserter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queued_.empty() || stopping_; });
        if (stopping_) return;
        RowBatch batch = std::move(queued_.front());
        queued_.pop_front();
        busy_ = true;
        lock.unlock();
        const bool stored = !failed_.load() && Insert(batch);
        lock.lock();
        busy_ = false;
        if (!stored) failed_ = true;
        spare_.push_back(std::move(batch));
        changed_.notify_all();
    }
}

bool RowInserter::Insert(const RowBatch& batch) {
    // The table reads the batch through this pointer, so it is set before the step and cleared
    // only after the reset.
    storing_ = &batch;
    const int rc = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    storing_ = nullptr;
    return rc == SQLITE_DONE;
}

}  // namespace tavlo
