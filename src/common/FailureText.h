#pragma once

#include <QString>

#include "common/Outcome.h"

namespace tavlo {

// For work that still reports why it failed as text: puts the failure's text in error
// (when one is given) and says whether the work succeeded.
inline bool Succeeded(const Done& done, QString* error) {
    if (!done && error) *error = done.Why().Text();
    return done.Ok();
}

}  // namespace tavlo
