#include "storage/RowInserter.h"

namespace tavlo {

namespace {

constexpr size_t kBatchRows = 4096;
constexpr size_t kMostQueued = 2;  // bounds the memory a fast producer can fill

}  // namespace

RowInserter::RowInserter(sqlite3_stmt* insert) : insert_(insert), thread_([this] { Run(); }) {}

RowInserter::~RowInserter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool RowInserter::Add(qint64 node, qint64 index, QByteArrayView kind, QByteArrayView path,
                      QByteArrayView description) {
    Row row{node, index, {}};
    const QByteArrayView texts[] = {kind, path, description};
    for (int i = 0; i < 3; ++i) {
        if (!texts[i].isEmpty()) filling_.bytes.append(texts[i].data(), size_t(texts[i].size()));
        row.ends[i] = filling_.bytes.size();
    }
    filling_.rows.push_back(row);
    if (filling_.rows.size() >= kBatchRows) Submit();
    return !failed_.load(std::memory_order_relaxed);
}

void RowInserter::Submit() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queued_.size() < kMostQueued || failed_.load(); });
    queued_.push_back(std::move(filling_));
    if (spare_.empty()) {
        filling_ = Batch();
    } else {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    filling_.bytes.clear();
    filling_.rows.clear();
    lock.unlock();
    changed_.notify_all();
}

bool RowInserter::Finish() {
    if (!filling_.rows.empty()) Submit();
    std::unique_lock lock(mutex_);
    closing_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return (queued_.empty() && !busy_) || failed_.load(); });
    return !failed_.load();
}

void RowInserter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queued_.empty() || stopping_; });
        if (stopping_) return;
        Batch batch = std::move(queued_.front());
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

bool RowInserter::Insert(const Batch& batch) {
    size_t start = 0;
    for (const Row& row : batch.rows) {
        sqlite3_bind_int64(insert_, 1, row.node);
        sqlite3_bind_int64(insert_, 2, row.index);
        for (int i = 0; i < 3; ++i) {
            sqlite3_bind_text64(insert_, 3 + i, batch.bytes.data() + start,
                                sqlite3_uint64(row.ends[i] - start), SQLITE_STATIC, SQLITE_UTF8);
            start = row.ends[i];
        }
        const int rc = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

}  // namespace tavlo
