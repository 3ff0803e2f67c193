#include "storage/LinkRowsJob.h"

#include <climits>

#include "storage/Connection.h"
#include "storage/DataTableReader.h"
#include "storage/LoadData.h"

namespace tavlo {

namespace {

using Result = LinkRowsJob::Result;
using Status = LinkRowsJob::Status;

// Reads the rows in key order into one packed list per node. False when the rows were
// stored out of order and must be read again sorted.
bool ReadPacked(TQvDataTableReader& reader, const LinkRowsJob::Rebase& rebase,
                const std::atomic<bool>& cancelled, Result& result) {
    PackedLinks::Builder builder;
    qint64 current = -1;
    const auto flush = [&] {
        if (!builder.IsEmpty()) result.nodes.emplace_back(int(current), builder.Finish());
    };
    DataRow row;
    while (reader.Next(row)) {
        if (cancelled.load(std::memory_order_relaxed)) return true;
        // No node has a negative index or one past the largest int.
        if (row.NodeAbsoluteIndex < 0 || row.NodeAbsoluteIndex > INT_MAX) continue;
        if (row.NodeAbsoluteIndex != current) {
            flush();
            current = row.NodeAbsoluteIndex;
        }
        if (rebase.enabled && !row.FPlaceNameIsNull) {
            builder.Add(row.FileDepositary,
                        RebaseLinkPath(row.FPlaceName.toString(), rebase.newFolder,
                                       rebase.savedFolder, true),
                        row.FileDescription);
        } else {
            builder.Add(row.FileDepositary, row.FPlaceName, row.FileDescription);
        }
    }
    if (reader.NeedsSorting()) return false;
    flush();
    return true;
}

Result ReadRows(const QString& database, const QString& password, const LinkRowsJob::Rebase& rebase,
                const std::atomic<bool>& cancelled) {
    Result result;
    auto connection = std::make_shared<TQvConnection>();
    if (!connection->Open(database, password)) {
        result.status = Status::ConnectionFailed;
        return result;
    }
    TQvDataTableReader reader(connection);
    bool opened = reader.Open();
    while (opened && !ReadPacked(reader, rebase, cancelled, result)) {
        // Rows not stored in key order: read them again, sorted by the database.
        result.nodes.clear();
        opened = reader.RestartSorted();
    }
    if (cancelled.load()) {
        result.status = Status::Cancelled;
    } else {
        result.status = opened && !reader.Failed() ? Status::Read : Status::ReadFailed;
    }
    if (result.status != Status::Read) result.nodes.clear();
    return result;
}

}  // namespace

LinkRowsJob::LinkRowsJob(const QString& database, const QString& password, Rebase rebase) {
    result_ =
        std::async(std::launch::async, [this, database, password, rebase = std::move(rebase)] {
            return ReadRows(database, password, rebase, cancelled_);
        });
}

LinkRowsJob::~LinkRowsJob() {
    cancelled_ = true;
    if (result_.valid()) result_.wait();
}

bool LinkRowsJob::WaitFor(std::chrono::milliseconds timeout) const {
    return result_.wait_for(timeout) == std::future_status::ready;
}

LinkRowsJob::Result LinkRowsJob::Take() {
    return result_.get();
}

}  // namespace tavlo
