// A database image of arbitrary bytes, opened in memory and read as loading reads table
// Data: stored order first, sorted again when the keys do not ascend.
#include <cstddef>
#include <cstdint>

#include "storage/Connection.h"
#include "storage/DataTableReader.h"

namespace {

void ReadAll(tavlo::TQvDataTableReader& reader) {
    tavlo::DataRow row;
    while (reader.Next(row)) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto connection = std::make_shared<tavlo::TQvConnection>();
    if (!connection->OpenImage(
            QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;
    tavlo::TQvDataTableReader reader(connection);
    if (!reader.Open()) return 0;
    ReadAll(reader);
    if (reader.NeedsSorting() && reader.RestartSorted()) ReadAll(reader);
    return 0;
}
