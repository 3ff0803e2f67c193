/*
 * Joins a failure's message and cause, without a stray newline when either is empty.
 */
#include "common/Outcome.h"

namespace tavlo {

QString Failure::Text() const {
    if (cause.isEmpty()) return message;
    if (message.isEmpty()) return cause;
    return message + QLatin1Char('\n') + cause;
}

}  // namespace tavlo
