#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <type_traits>

namespace tavlo {

// The UTF-8 bytes of a text: UTF-8 text is viewed where it is, other text is converted
// into storage, which must outlive the view.
inline QByteArrayView Utf8Bytes(QAnyStringView text, QByteArray& storage) {
    return text.visit([&storage](auto view) -> QByteArrayView {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>) {
            return {reinterpret_cast<const char*>(view.data()), view.size()};
        } else {
            storage = view.toString().toUtf8();
            return storage;
        }
    });
}

}  // namespace tavlo
