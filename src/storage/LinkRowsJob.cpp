#include "storage/LinkRowsJob.h"

#include <climits>

#include "common/ThreadIfAny.h"
#include "storage/Connection.h"
#include "storage/DataTableReader.h"
#include "storage/Database.h"
#include "storage/LoadData.h"

namespace tavlo {

namespace {

// Lists are handed over in batches of this many nodes: few enough handovers to cost
// nothing, soon enough for the loader to work alongside.
constexpr size_t kBatch = 8192;

// The saved folder in upper case when that is ASCII, for telling most paths apart from
// it without converting them; empty otherwise.
QByteArray AsciiUpper(const QString& folder) {
    const QString upper = folder.toUpper();
    for (const QChar c : upper)
        if (c.unicode() >= 0x80) return {};
    return upper.toLatin1();
}

// False when the path surely keeps its text: it starts with ASCII that differs from the
// saved folder and is no data-package link.
bool MayRebase(QUtf8StringView path, const QByteArray& folder) {
    if (folder.isEmpty() || path.isEmpty()) return true;
    const auto first = static_cast<unsigned char>(path[0]);
    if (first == '{' || QChar::isSpace(first)) return true;
    for (qsizetype i = 0; i < folder.size(); ++i) {
        if (i >= path.size()) return false;
        const auto c = static_cast<unsigned char>(path[i]);
        if (c >= 0x80) return true;
        if ((c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c) != static_cast<unsigned char>(folder[i]))
            return false;
    }
    return true;
}

}  // namespace

LinkRowsJob::LinkRowsJob(const QString& database, const QString& password, Rebase rebase,
                         Access access, StorageOptions options) {
    const auto run = [this, database, password, rebase = std::move(rebase), access,
                      options = std::move(options)] {
        Run(database, password, rebase, access, options);
    };
    thread_ = ThreadIfAny(run);
    // Without a thread the rows are read here, before the loader goes on.
    if (!thread_.joinable()) run();
}

LinkRowsJob::~LinkRowsJob() {
    cancelled_ = true;
    if (thread_.joinable()) thread_.join();
}

void LinkRowsJob::Run(const QString& database, const QString& password, const Rebase& rebase,
                      Access access, const StorageOptions& options) {
    auto connection = std::make_shared<TQvConnection>(options);
    const bool connected = access == Access::ReadOnly ? connection->OpenReadOnly(database, password)
                                                      : connection->Open(database, password);
    const auto why = [&](const QString& text) { return ErrorNamingFile(text, database); };
    if (!connected) return Finish(Status::ConnectionFailed, why(connection->ErrorText()));
    TQvDataTableReader reader(connection);
    bool opened = reader.Open();
    // Rows not stored in key order are read again, sorted by the database.
    while (opened && !ReadInOrder(reader, rebase)) opened = reader.RestartSorted();
    if (cancelled_) return Finish(Status::Cancelled);
    if (!opened || reader.Failed()) return Finish(Status::ReadFailed, why(reader.ErrorText()));
    Finish(Status::Read);
}

// Reads the rows in key order into one packed list per node. False when the rows were
// stored out of order and must be read again sorted.
bool LinkRowsJob::ReadInOrder(TQvDataTableReader& reader, const Rebase& rebase) {
    PackedLinks::Builder builder(true);
    Lists batch;
    batch.reserve(kBatch);
    const QByteArray folder = rebase.enabled ? AsciiUpper(rebase.savedFolder) : QByteArray();
    qint64 current = -1;
    const auto endNode = [&] {
        if (builder.IsEmpty()) return;
        batch.emplace_back(int(current), builder.Finish());
        if (batch.size() >= kBatch) Publish(batch, false);
    };
    DataRow row;
    while (reader.Next(row)) {
        if (cancelled_.load(std::memory_order_relaxed)) return true;
        // No node has a negative index or one past the largest int.
        if (row.NodeAbsoluteIndex < 0 || row.NodeAbsoluteIndex > INT_MAX) continue;
        if (row.NodeAbsoluteIndex != current) {
            endNode();
            current = row.NodeAbsoluteIndex;
        }
        if (rebase.enabled && !row.FPlaceNameIsNull && MayRebase(row.FPlaceName, folder)) {
            builder.Add(row.FileDepositary,
                        RebaseLinkPath(row.FPlaceName.toString(), rebase.newFolder,
                                       rebase.savedFolder, true),
                        row.FileDescription);
        } else {
            builder.Add(row.FileDepositary, row.FPlaceName, row.FileDescription);
        }
    }
    if (reader.NeedsSorting()) {
        batch.clear();
        Publish(batch, true);
        return false;
    }
    endNode();
    Publish(batch, false);
    return true;
}

void LinkRowsJob::Publish(Lists& lists, bool restart) {
    {
        const std::lock_guard lock(mutex_);
        if (restart) {
            ready_.clear();
            restarted_ = true;
        }
        // Whole batches change hands: while the loader is still busy with the outline,
        // the batches wait as they are, with no list copied and no buffer regrown.
        if (!lists.empty()) ready_.push_back(std::move(lists));
        if (!spare_.empty()) {
            lists = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    lists.clear();
    if (lists.capacity() < kBatch) lists.reserve(kBatch);
    changed_.notify_one();
}

void LinkRowsJob::Finish(Status status, const QString& error) {
    {
        const std::lock_guard lock(mutex_);
        if (status != Status::Read) ready_.clear();
        status_ = status;
        error_ = error;
    }
    changed_.notify_one();
}

LinkRowsJob::Progress LinkRowsJob::Collect(Lists& lists, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [this] {
        return !ready_.empty() || restarted_ || status_ != Status::Reading;
    });
    Progress progress;
    progress.restarted = restarted_;
    if (restarted_ || status_ > Status::Read) lists.clear();
    restarted_ = false;
    if (!ready_.empty()) {
        Lists& oldest = ready_.front();
        if (lists.empty()) {
            lists.swap(oldest);
        } else {
            for (auto& list : oldest) lists.push_back(std::move(list));
            oldest.clear();
        }
        spare_.push_back(std::move(oldest));
        ready_.pop_front();
    }
    progress.done = status_ != Status::Reading && ready_.empty();
    return progress;
}

LinkRowsJob::Status LinkRowsJob::FinalStatus() const {
    const std::lock_guard lock(mutex_);
    return status_;
}

QString LinkRowsJob::ErrorText() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace tavlo
