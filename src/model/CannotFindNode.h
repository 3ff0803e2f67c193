#pragma once

#include <QString>

namespace tavlo {

// The error told when a node path leads nowhere (typed into the path box, or a find
// result whose node has gone): "Cannot find Node[<path>].Please check whether path is
// correct!"
QString CannotFindNodeText(const QString& nodePath);

}  // namespace tavlo
