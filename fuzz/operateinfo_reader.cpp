// Arbitrary bytes as an operateinfo file: reading must not crash or hang, and what was
// read must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>

#include "storage/OperateInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    tavlo::SavedFolderFromBytes(bytes);
    tavlo::TQvsaveOperateInfo info;
    info.ReadHistoriesFromBytes(bytes);

    tavlo::TQvsaveOperateInfo again;
    const QString folder = QStringLiteral("/data/package");
    const QByteArray written = info.HistoriesBytes(folder, true);
    again.ReadHistoriesFromBytes(written);
    if (again.Path != info.Path || again.FindText != info.FindText ||
        again.ReplaceText != info.ReplaceText || again.ReplaceVal != info.ReplaceVal ||
        tavlo::SavedFolderFromBytes(written) != folder)
        __builtin_trap();
    return 0;
}
