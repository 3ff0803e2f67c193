// The header reader on arbitrary bytes: it must refuse anything it cannot trust without
// crashing, and any header it accepts must state the key-derivation limits we write.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "storage/EncryptedDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<tavlo::EncryptedHeader> header = tavlo::ParseEncryptedHeader(bytes);
    if (header && (header->opsLimit != tavlo::kKeyDerivationOps ||
                   header->memLimit != tavlo::kKeyDerivationMemory))
        std::abort();
    tavlo::DatabaseKey::ImageSize(bytes);
    return 0;
}
