#include "storage/WriteAheadLog.h"

#include <QFileInfo>
#include <cstring>
#include <vector>

namespace tavlo {

namespace {

constexpr char kDatabaseMagic[] = "SQLite format 3";  // with its NUL, 16 bytes
constexpr qsizetype kDatabaseHeaderSize = 100;
constexpr qsizetype kReadVersionOffset = 19;
constexpr qsizetype kWriteVersionOffset = 18;
constexpr unsigned char kRollbackJournalVersion = 1;
constexpr unsigned char kWriteAheadLogVersion = 2;

constexpr quint32 kLogMagic = 0x377f0682;  // the low bit tells the checksums' byte order
constexpr quint32 kLogVersion = 3007000;
constexpr qsizetype kLogHeaderSize = 32;
constexpr qsizetype kFrameHeaderSize = 24;

quint32 BigEndian32(const unsigned char* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

quint32 LittleEndian32(const unsigned char* p) {
    return quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | quint32(p[0]);
}

// The log's running checksum: pairs of 32-bit words in the byte order the magic names.
struct Checksum {
    quint32 first = 0;
    quint32 second = 0;
    bool bigEndian = true;

    void Add(const unsigned char* data, qsizetype size) {
        for (qsizetype i = 0; i + 8 <= size; i += 8) {
            first += Word(data + i) + second;
            second += Word(data + i + 4) + first;
        }
    }
    bool Matches(const unsigned char* stored) const {
        return first == BigEndian32(stored) && second == BigEndian32(stored + 4);
    }
    quint32 Word(const unsigned char* p) const {
        return bigEndian ? BigEndian32(p) : LittleEndian32(p);
    }
};

bool IsPageSize(quint32 size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// The page size the database header states; 0 when there is no header.
quint32 DatabasePageSize(const QByteArray& image) {
    if (image.size() < kDatabaseHeaderSize) return 0;
    const auto* header = reinterpret_cast<const unsigned char*>(image.constData());
    const quint32 size = quint32(header[16]) << 8 | header[17];
    return size == 1 ? 65536 : size;
}

}  // namespace

QString WriteAheadLogPath(const QString& databasePath) {
    const QString real = QFileInfo(databasePath).canonicalFilePath();
    return (real.isEmpty() ? databasePath : real) + QStringLiteral("-wal");
}

bool IsWriteAheadLogDatabase(QByteArrayView fileStart) {
    return fileStart.size() > kReadVersionOffset &&
           std::memcmp(fileStart.data(), kDatabaseMagic, sizeof kDatabaseMagic) == 0 &&
           static_cast<unsigned char>(fileStart[kReadVersionOffset]) == kWriteAheadLogVersion;
}

void MarkAsRollbackJournal(char* image, qint64 size) {
    const QByteArrayView header(image, qsizetype(qMin<qint64>(size, kDatabaseHeaderSize)));
    if (!IsWriteAheadLogDatabase(header)) return;
    image[kWriteVersionOffset] = char(kRollbackJournalVersion);
    image[kReadVersionOffset] = char(kRollbackJournalVersion);
}

Done ApplyWriteAheadLog(QByteArray& image, QByteArrayView log, qint64 maxSize) {
    const auto fail = [](const QString& text) -> Done { return Failure{{}, text}; };
    const auto* bytes = reinterpret_cast<const unsigned char*>(log.data());
    const quint32 magic = log.size() >= kLogHeaderSize ? BigEndian32(bytes) : 0;
    if ((magic & ~1u) != kLogMagic) return {};  // not written yet: nothing committed in it
    if (BigEndian32(bytes + 4) != kLogVersion)
        return fail(
            QStringLiteral("the log has the unknown version %1").arg(BigEndian32(bytes + 4)));
    const quint32 pageSize = BigEndian32(bytes + 8);
    Checksum sum;
    sum.bigEndian = (magic & 1) != 0;
    sum.Add(bytes, kLogHeaderSize - 8);
    // A header never finished: SQLite starts such a log afresh.
    if (!IsPageSize(pageSize) || !sum.Matches(bytes + kLogHeaderSize - 8)) return {};
    const quint32 databasePageSize = DatabasePageSize(image);
    if (databasePageSize != 0 && databasePageSize != pageSize)
        return fail(QStringLiteral("the log's pages are %1 bytes, the database's %2")
                        .arg(pageSize)
                        .arg(databasePageSize));

    // The frames of committed transactions: each holds one page, and a commit's frame the
    // database's size in pages after it. A frame whose salts or checksum do not hold ends
    // the log; frames after the last commit belong to a transaction that never finished.
    const qsizetype frameSize = kFrameHeaderSize + qsizetype(pageSize);
    std::vector<qsizetype> frames;
    qsizetype committedFrames = 0;
    quint32 committedPages = 0;
    for (qsizetype at = kLogHeaderSize; at + frameSize <= log.size(); at += frameSize) {
        const unsigned char* frame = bytes + at;
        if (std::memcmp(frame + 8, bytes + 16, 8) != 0 || BigEndian32(frame) == 0) break;
        sum.Add(frame, 8);
        sum.Add(frame + kFrameHeaderSize, pageSize);
        if (!sum.Matches(frame + 16)) break;
        frames.push_back(at);
        if (const quint32 pages = BigEndian32(frame + 4)) {
            committedFrames = qsizetype(frames.size());
            committedPages = pages;
        }
    }
    if (committedFrames == 0) return {};
    const qint64 size = qint64(committedPages) * pageSize;
    if (size > maxSize)
        return fail(QStringLiteral("the log makes the database larger than %1 bytes").arg(maxSize));
    image.resize(qsizetype(size), '\0');
    for (qsizetype i = 0; i < committedFrames; ++i) {
        const unsigned char* frame = bytes + frames[size_t(i)];
        const quint32 page = BigEndian32(frame);
        // A page beyond the committed size was cut off by a later transaction.
        if (page > committedPages) continue;
        std::memcpy(image.data() + qsizetype(page - 1) * pageSize, frame + kFrameHeaderSize,
                    pageSize);
    }
    return {};
}

}  // namespace tavlo
