#include "cli/Commands.h"
#include "cli/NodePathWords.h"
#include "cli/PackageEdit.h"
#include "common/PersonInterface.h"
#include "editing/NodeEdits.h"
#include "model/LinkPath.h"
#include "model/LinkRecord.h"
#include "model/TreeUtilities.h"
#include "packages/OpenPackage.h"

namespace tavlo::cli {

namespace {

EditOutcome Refuse(const QString& text) {
    Person().Tell(text, PersonInterface::Icon::Error);
    return EditOutcome::Refusal();
}

// A name given on the command line, cleaned as a typed name is; empty, after telling
// why, when nothing of it is left or it cannot be a node's name.
QString GivenName(const QString& given) {
    const QString name = CleanNodeName(given);
    if (name.isEmpty()) {
        Refuse(QStringLiteral("\"%1\" leaves an empty name once leading spaces, tabs and line "
                              "breaks are dropped; a node needs a name.")
                   .arg(given));
        return {};
    }
    if (const QString refusal = NameRefusal(name); !refusal.isEmpty()) {
        Refuse(refusal);
        return {};
    }
    return name;
}

// True, after naming the sibling, when a child of parent other than except has the
// name in any letter case.
bool NameTaken(const TNodeTree& tree, const TNode* parent, const QString& name,
               const TNode* except = nullptr) {
    const TNode* sibling = SiblingNamed(tree, parent, name, except);
    if (sibling)
        Refuse(QStringLiteral("The same name between Appointed node and Current Node ,please "
                              "rename.\n\"%1\" already has the name \"%2\".")
                   .arg(NodePath(sibling), name));
    return sibling;
}

// True, after saying so, for the recycle bin and the bookmark node, which stay in place.
bool StaysInPlace(const TNode* node) {
    if (!IsSpecialNode(node)) return false;
    Refuse(QStringLiteral("\"%1\" is the recycle bin or the bookmark node, which cannot be "
                          "removed or moved.")
               .arg(NodePath(node)));
    return true;
}

}  // namespace

int AddNode(const Arguments& args) {
    return EditPackage(args, [&args](OpenPackage& package) {
        TNodeTree& tree = package.Tree();
        TNode* parent = nullptr;
        if (!ParentAtPath(tree, args.words[0], parent)) return EditOutcome::Refusal();
        const QString name = GivenName(args.words[1]);
        if (name.isEmpty() || NameTaken(tree, parent, name)) return EditOutcome::Refusal();
        TNode* node = AddNamedNode(tree, parent, name);
        if (args.HasValue("--link") || args.HasValue("--description")) {
            LinkList links;
            // The kind follows from the path's prefix, as in the property editor.
            const QString path = args.Value("--link");
            links.Add({KindOfPath(path), path, args.Value("--description")});
            tree.SetLinks(node, std::move(links));
            tree.PlaceInOrder(node);  // a node with a link stands elsewhere than a category
        }
        return EditOutcome::At(node);
    });
}

int RenameNode(const Arguments& args) {
    return EditPackage(args, [&args](OpenPackage& package) {
        TNodeTree& tree = package.Tree();
        TNode* node = NodeAtPath(tree, args.words[0]);
        if (!node) return EditOutcome::Refusal();
        const QString name = GivenName(args.words[1]);
        if (name.isEmpty() || NameTaken(tree, node->Parent(), name, node))
            return EditOutcome::Refusal();
        if (node->Text() == name) return EditOutcome::At(node, EditOutcome::Unchanged);
        tree.SetText(node, name);
        return EditOutcome::At(node);
    });
}

int RemoveNode(const Arguments& args) {
    return EditPackage(args, [&args](OpenPackage& package) {
        TNodeTree& tree = package.Tree();
        TNode* node = NodeAtPath(tree, args.words[0]);
        if (!node || StaysInPlace(node)) return EditOutcome::Refusal();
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

int MoveNode(const Arguments& args) {
    return EditPackage(args, [&args](OpenPackage& package) {
        TNodeTree& tree = package.Tree();
        TNode* node = NodeAtPath(tree, args.words[0]);
        TNode* parent = nullptr;
        if (!node || StaysInPlace(node) || !ParentAtPath(tree, args.words[1], parent))
            return EditOutcome::Refusal();
        if (IsWithin(parent, node))
            return Refuse(QStringLiteral("\"%1\" cannot move into \"%2\": a node cannot move "
                                         "into its own subtree.")
                              .arg(NodePath(node), NodePath(parent)));
        if (parent == node->Parent()) return EditOutcome::At(node, EditOutcome::Unchanged);
        if (NameTaken(tree, parent, node->Text())) return EditOutcome::Refusal();
        MoveInOrder(tree, node, parent);
        return EditOutcome::At(node);
    });
}

}  // namespace tavlo::cli
