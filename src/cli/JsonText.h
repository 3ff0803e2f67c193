#pragma once

#include <QString>

namespace tavlo::cli {

// A JSON string literal of the text.
QString Json(const QString& text);

}  // namespace tavlo::cli
