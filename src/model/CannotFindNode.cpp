/*
 * Puts the path, exactly as given, between square brackets in a fixed message.
 */
#include "model/CannotFindNode.h"

namespace tavlo {

QString CannotFindNodeText(const QString& nodePath) {
    return QStringLiteral("Cannot find Node") + u'[' + nodePath + u']' +
           QStringLiteral(".Please check whether path is correct!");
}

}  // namespace tavlo
