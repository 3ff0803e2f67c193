#pragma once

#include <QString>

namespace tavlo {

// The product's name and the title that carries its version, as the window captions,
// the about box and the notification-area menu show them.
inline const QString kProductName = QStringLiteral("Tavlo");
inline const QString kProductTitle = QStringLiteral("Tavlo 1.2");
// The address and the legal notice of the about box.
inline const QString kProductAddress = QStringLiteral("https://tavlo.example.org");
inline const QString kLegalNotice = QStringLiteral(
    "Copyright (C) the Tavlo authors. This program comes with ABSOLUTELY NO WARRANTY.");

}  // namespace tavlo
