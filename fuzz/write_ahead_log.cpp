// Arbitrary bytes as the write-ahead log beside a database of 4096-byte pages: bringing
// the copy up to date must stay inside it, and what comes out opens and reads as any
// database image does.
#include <cstddef>
#include <cstdint>

#include "storage/Connection.h"
#include "storage/DataTableReader.h"
#include "storage/WriteAheadLog.h"

namespace {

// Page 1 of a database in write-ahead-log mode holding nothing but its header.
QByteArray EmptyLoggedDatabase() {
    QByteArray page(4096, '\0');
    page.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    page[16] = 0x10;  // 4096-byte pages
    page[18] = page[19] = 2;
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray image = EmptyLoggedDatabase();
    const QByteArrayView log(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!tavlo::ApplyWriteAheadLog(image, log, qint64(1) << 24)) return 0;
    auto connection = std::make_shared<tavlo::TQvConnection>();
    if (!connection->OpenImage(image)) return 0;
    tavlo::TQvDataTableReader reader(connection);
    if (!reader.Open()) return 0;
    tavlo::DataRow row;
    while (reader.Next(row)) {
    }
    return 0;
}
