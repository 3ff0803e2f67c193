// The header reader on arbitrary bytes: it must refuse anything it cannot trust without
// crashing, and any header it accepts must keep the key-derivation limits in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "storage/EncryptedDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<tavlo::EncryptedHeader> header = tavlo::ParseEncryptedHeader(bytes);
    if (header && (header->opsLimit > 8 || header->memLimit > (std::uint64_t(1) << 30)))
        std::abort();
    tavlo::DatabaseKey::ImageSize(bytes);
    return 0;
}
