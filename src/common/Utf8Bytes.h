#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <string>
#include <type_traits>

namespace tavlo {

// Appends the code point's UTF-8 bytes. Their byte patterns keep the order of the values
// they encode, which sort keys rely on.
inline void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The UTF-8 bytes of a text: UTF-8 text is viewed where it is, other text is converted
// into storage, which must outlive the view. Short ASCII texts such as link kinds fit
// the string's own buffer, so a million of them cost no allocation.
inline QByteArrayView Utf8Bytes(QAnyStringView text, std::string& storage) {
    return text.visit([&storage](auto view) -> QByteArrayView {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>) {
            return {reinterpret_cast<const char*>(view.data()), view.size()};
        } else {
            storage.clear();
            for (qsizetype i = 0; i < view.size(); ++i) {
                const auto c = static_cast<char32_t>(view[i].unicode());
                if (c >= 0x80) {
                    const QByteArray converted = view.toString().toUtf8();
                    storage.assign(converted.constData(), size_t(converted.size()));
                    break;
                }
                storage.push_back(static_cast<char>(c));
            }
            return {storage.data(), qsizetype(storage.size())};
        }
    });
}

}  // namespace tavlo
