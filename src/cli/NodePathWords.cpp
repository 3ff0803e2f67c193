/*
 * Turns a node path typed on the command line into a node of the loaded tree, or into a message
 * saying why there is none. Both public calls share one lookup with four outcomes and differ only
 * in whether the top level counts as an answer.
 */
#include "cli/NodePathWords.h"

#include "common/PersonInterface.h"
#include "model/NodePaths.h"

namespace tavlo::cli {

namespace {

enum class Lookup { Found, TopLevel, Missing, Malformed };

// Takes off at most one backslash at either end: "\A\B\" is looked up as "A\B". Two in a row, as
// in "A\\B", leave an empty name after the split and make the path malformed.
Lookup Find(const TNodeTree& tree, const QString& path, TNode*& node) {
    node = nullptr;
    if (path.isEmpty() || path == QLatin1String("\\")) return Lookup::TopLevel;
    QString names = path;
    if (names.startsWith(u'\\')) names.remove(0, 1);
    if (names.endsWith(u'\\')) names.chop(1);
    if (names.split(u'\\').contains(QString())) return Lookup::Malformed;
    node = FindNodeByPath(names, tree);
    return node ? Lookup::Found : Lookup::Missing;
}

// Why a lookup gave no node.
void TellWhy(Lookup lookup, const QString& path, PersonInterface& person) {
    QString text;
    switch (lookup) {
        case Lookup::TopLevel:
            text = QStringLiteral("\"%1\" is the top level, not a node: give a node's path.");
            break;
        case Lookup::Malformed:
            text = QStringLiteral("\"%1\" is no node path: one of its names is empty.");
            break;
        case Lookup::Missing:
        case Lookup::Found:
            text = QStringLiteral("There is no node \"%1\" in the package.");
            break;
    }
    person.Tell(text.arg(path), PersonInterface::Icon::Error);
}

}  // namespace

TNode* NodeAtPath(const TNodeTree& tree, const QString& path, PersonInterface& person) {
    TNode* node = nullptr;
    const Lookup lookup = Find(tree, path, node);
    if (lookup != Lookup::Found) TellWhy(lookup, path, person);
    return node;
}

// A null parent comes with the top level and with a failure alike, so go by the return value.
bool ParentAtPath(const TNodeTree& tree, const QString& path, TNode*& parent,
                  PersonInterface& person) {
    const Lookup lookup = Find(tree, path, parent);
    if (lookup == Lookup::Found || lookup == Lookup::TopLevel) return true;
    TellWhy(lookup, path, person);
    return false;
}

}  // namespace tavlo::cli
