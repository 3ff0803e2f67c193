#include "cli/Commands.h"
#include "cli/NodePathWords.h"
#include "cli/PackageEdit.h"
#include "common/PersonInterface.h"
#include "editing/NodeEdits.h"
#include "model/LinkPath.h"
#include "model/LinkRecord.h"
#include "model/NodeNaming.h"
#include "model/NodePaths.h"
#include "packages/OpenPackage.h"

namespace tavlo::cli {

namespace {

EditOutcome Refuse(const QString& text, PersonInterface& person) {
    person.Tell(text, PersonInterface::Icon::Error);
    return EditOutcome::Refusal();
}

// Names given on the command line follow the rules of a name typed in the window
// (NameToGive, RenameTo). Beyond them, a name with nothing left once cleaned is refused,
// after telling why: an empty word on a command line is a slip rather than a wish.
bool LeavesEmptyName(const QString& given, PersonInterface& person) {
    if (!CleanNodeName(given).isEmpty()) return false;
    Refuse(QStringLiteral("\"%1\" leaves an empty name once leading spaces, tabs and line "
                          "breaks are dropped; a node needs a name.")
               .arg(given),
           person);
    return true;
}

// True, after naming the sibling, when a child of parent has the name in any letter case.
bool NameTaken(const TNodeTree& tree, const TNode* parent, const QString& name,
               PersonInterface& person) {
    const TNode* sibling = SiblingNamed(tree, parent, name);
    if (sibling) Refuse(SameNameRefusal(sibling, name).Text(), person);
    return sibling;
}

// True, after saying so, for the recycle bin and the bookmark node, which stay in place.
bool StaysInPlace(const TNode* node, PersonInterface& person) {
    if (!IsSpecialNode(node)) return false;
    Refuse(QStringLiteral("\"%1\" is the recycle bin or the bookmark node, which cannot be "
                          "removed or moved.")
               .arg(NodePath(node)),
           person);
    return true;
}

}  // namespace

int AddNode(const Arguments& args, PersonInterface& person) {
    return EditPackage(args, person, [&args, &person](OpenPackage& package) {
        TNodeTree& tree = package.Tree();
        TNode* parent = nullptr;
        if (!ParentAtPath(tree, args.words[0], parent, person) ||
            LeavesEmptyName(args.words[1], person))
            return EditOutcome::Refusal();
        const Outcome<QString> name = NameToGive(tree, parent, args.words[1]);
        if (!name) return Refuse(name.Why().Text(), person);
        LinkList links;
        if (args.HasValue("--link") || args.HasValue("--description")) {
            // The kind follows from the path's prefix, as in the property editor.
            const QString path = args.Value("--link");
            links.Add({KindOfPath(path), path, args.Value("--description")});
        }
        return EditOutcome::At(AddNamedNode(tree, parent, *name, std::move(links)));
    });
}

int RenameNode(const Arguments& args, PersonInterface& person) {
    return EditPackage(args, person, [&args, &person](OpenPackage& package) {
        TNodeTree& tree = package.Tree();
        TNode* node = NodeAtPath(tree, args.words[0], person);
        if (!node || LeavesEmptyName(args.words[1], person)) return EditOutcome::Refusal();
        const Outcome<NameChange> change = RenameTo(tree, node, args.words[1]);
        if (!change) return Refuse(change.Why().Text(), person);
        return EditOutcome::At(node,
                               change->Changed() ? EditOutcome::Changed : EditOutcome::Unchanged);
    });
}

int RemoveNode(const Arguments& args, PersonInterface& person) {
    return EditPackage(args, person, [&args, &person](OpenPackage& package) {
        TNodeTree& tree = package.Tree();
        TNode* node = NodeAtPath(tree, args.words[0], person);
        if (!node || StaysInPlace(node, person)) return EditOutcome::Refusal();
        // As in the window, what is in the recycle bin already goes for good.
        if (args.Has("--purge") || InRecycleBin(package, node)) {
            const QString path = NodePath(node);
            tree.Remove(node);
            return EditOutcome{EditOutcome::Changed, QStringLiteral("deleted ") + path};
        }
        MoveToRecycleBin(package, node);
        return EditOutcome::At(node);
    });
}

int MoveNode(const Arguments& args, PersonInterface& person) {
    return EditPackage(args, person, [&args, &person](OpenPackage& package) {
        TNodeTree& tree = package.Tree();
        TNode* node = NodeAtPath(tree, args.words[0], person);
        TNode* parent = nullptr;
        if (!node || StaysInPlace(node, person) ||
            !ParentAtPath(tree, args.words[1], parent, person))
            return EditOutcome::Refusal();
        if (IsWithin(parent, node))
            return Refuse(QStringLiteral("\"%1\" cannot move into \"%2\": a node cannot move "
                                         "into its own subtree.")
                              .arg(NodePath(node), NodePath(parent)),
                          person);
        if (parent == node->Parent()) return EditOutcome::At(node, EditOutcome::Unchanged);
        if (NameTaken(tree, parent, node->Text(), person)) return EditOutcome::Refusal();
        MoveInOrder(tree, node, parent);
        return EditOutcome::At(node);
    });
}

}  // namespace tavlo::cli
