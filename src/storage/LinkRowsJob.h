#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <future>
#include <utility>
#include <vector>

#include "model/PackedLinks.h"

namespace tavlo {

// Reads table Data into packed link lists on a thread of its own, so that a load reads
// the database (and decrypts it) while it parses the outline. The thread touches no
// tree and says nothing to the person; the loader attaches the lists and speaks.
class LinkRowsJob {
  public:
    struct Rebase {
        QString newFolder;
        QString savedFolder;
        bool enabled = false;
    };
    enum class Status { Read, ConnectionFailed, ReadFailed, Cancelled };
    struct Result {
        Status status = Status::Cancelled;
        // The lists of the nodes that have rows, by ascending node index.
        std::vector<std::pair<int, PackedLinks>> nodes;
    };

    LinkRowsJob(const QString& database, const QString& password, Rebase rebase);
    // Stops the reading and waits for the thread.
    ~LinkRowsJob();
    LinkRowsJob(const LinkRowsJob&) = delete;
    LinkRowsJob& operator=(const LinkRowsJob&) = delete;

    // Whether the rows are read, waiting at most the timeout for them.
    bool WaitFor(std::chrono::milliseconds timeout) const;
    // Waits for the rows; call once.
    Result Take();

  private:
    std::atomic<bool> cancelled_{false};
    std::future<Result> result_;
};

}  // namespace tavlo
