#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "model/PackedLinks.h"
#include "storage/Connection.h"

namespace tavlo {

// Reads table Data into packed link lists on a thread of its own, so that a load reads
// the database (and decrypts it) while it parses the outline, and handles the lists read
// so far while the rest is still being read. The thread touches no tree and says nothing
// to the person; the loader attaches the lists and speaks.
class LinkRowsJob {
  public:
    struct Rebase {
        QString newFolder;
        QString savedFolder;
        bool enabled = false;
    };
    enum class Status { Reading, Read, ConnectionFailed, ReadFailed, Cancelled };
    // The lists of the nodes that have rows, by ascending node index.
    using Lists = std::vector<std::pair<int, PackedLinks>>;
    struct Progress {
        bool restarted = false;  // the rows were out of order: the lists start over
        bool done = false;       // every row is read, or the reading failed
    };

    // Access::ReadOnly for loads that must not write the package, which leaves the
    // journal of an interrupted write alone (and fails on it). options: what an encrypted
    // database may cost to read.
    LinkRowsJob(const QString& database, const QString& password, Rebase rebase,
                Access access = Access::ReadWrite, StorageOptions options = {});
    // Stops the reading and waits for the thread.
    ~LinkRowsJob();
    LinkRowsJob(const LinkRowsJob&) = delete;
    LinkRowsJob& operator=(const LinkRowsJob&) = delete;

    // Waits at most the timeout for more lists and appends the oldest batch not collected
    // yet to lists; on a restart it empties lists first. An empty lists takes the batch
    // over without a copy, and its own buffer is used again for a later batch.
    Progress Collect(Lists& lists, std::chrono::milliseconds timeout);
    // Valid once Collect reported done.
    Status FinalStatus() const;
    // Why the reading failed (the file and the cause), once Collect reported done.
    QString ErrorText() const;

  private:
    void Run(const QString& database, const QString& password, const Rebase& rebase, Access access,
             const StorageOptions& options);
    bool ReadInOrder(class TQvDataTableReader& reader, const Rebase& rebase);
    void Publish(Lists& lists, bool restart);
    void Finish(Status status, const QString& error = QString());

    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Lists> ready_;   // batches published and not collected, oldest first
    std::vector<Lists> spare_;  // emptied batches, kept for their capacity
    bool restarted_ = false;
    Status status_ = Status::Reading;
    QString error_;
    std::thread thread_;
};

}  // namespace tavlo
