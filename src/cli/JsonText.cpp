/*
 * Builds a quoted JSON string by escaping the quote, the backslash and the control characters, one
 * UTF-16 unit at a time.
 */
#include "cli/JsonText.h"

namespace tavlo::cli {

QString Json(const QString& text) {
    QString out;
    // Room for the text and its two quotes; escapes may make it grow.
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '"':
                out += QLatin1String("\\\"");
                break;
            case '\\':
                out += QLatin1String("\\\\");
                break;
            case '\n':
                out += QLatin1String("\\n");
                break;
            case '\r':
                out += QLatin1String("\\r");
                break;
            case '\t':
                out += QLatin1String("\\t");
                break;
            default:
                if (c.unicode() < 0x20)
                    out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                else
                    out += c;
        }
    }
    out += u'"';
    return out;
}

}  // namespace tavlo::cli
