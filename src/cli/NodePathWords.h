#pragma once

#include <QString>

namespace tavlo {
class PersonInterface;
class TNode;
class TNodeTree;
}  // namespace tavlo

namespace tavlo::cli {

// Node paths given on the command line: the names from the top level down joined by
// "\", compared ignoring case; one "\" may stand at either end. Each call tells the person
// why it found nothing.

// The node the path names; none when the path is no node's.
TNode* NodeAtPath(const TNodeTree& tree, const QString& path, PersonInterface& person);
// The node a parent path names, none for the top level ("" or "\"); false when the path
// is no node's.
bool ParentAtPath(const TNodeTree& tree, const QString& path, TNode*& parent,
                  PersonInterface& person);

}  // namespace tavlo::cli
