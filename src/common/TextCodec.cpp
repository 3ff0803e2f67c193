/*
 * Turns bytes of uncertain encoding into text, choosing between UTF-8 and Windows-1252 for each
 * line. DecodeText cuts at every CR or LF and hands each piece to DecodeLine, which falls back to
 * DecodeWindows1252.
 */
#include "common/TextCodec.h"

#include <QStringDecoder>

namespace tavlo {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes
// map to the C1 controls of the same value, as Windows itself does.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString DecodeWindows1252(QByteArrayView bytes) {
    // Each byte becomes exactly one UTF-16 unit, so the size is known beforehand and the loop
    // fills all of it.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

QString DecodeLine(QByteArrayView line) {
    if (!line.isValidUtf8()) return DecodeWindows1252(line);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder(line);
}

QString DecodeText(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    // Runs one step past the last byte, so that text after the last line end is decoded too.
    // "a\r\nb" gives the pieces "a", "" and "b", with the CR and LF put back between them.
    for (qsizetype at = 0; at <= bytes.size(); ++at) {
        const bool end = at == bytes.size();
        if (!end && bytes[at] != '\r' && bytes[at] != '\n') continue;
        text += DecodeLine(bytes.sliced(start, at - start));
        if (!end) text += QLatin1Char(bytes[at]);
        start = at + 1;
    }
    return text;
}

}  // namespace tavlo
