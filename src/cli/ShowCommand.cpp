/*
 * Prints a loaded package to standard output, as JSON or as indented text, or just its counts.
 * Both commands load as readers and return before printing if the load fails. The tree is walked
 * by its flat index, so nodes come out in the order the load left them, and nesting shows only
 * through depth and path.
 */
#include <QTextStream>
#include <cstdio>

#include "cli/Commands.h"
#include "cli/JsonText.h"
#include "cli/LoadedPackage.h"
#include "model/NodePaths.h"

namespace tavlo::cli {

namespace {

void PrintJson(LoadedPackage& package, QTextStream& out) {
    const TNodeTree& tree = package.Tree();
    out << "{\"package\": " << Json(package.Folder())
        << ", \"recycleBin\": " << tree.AbsoluteIndex(package.load.recycleBin)
        << ", \"bookmark\": " << tree.AbsoluteIndex(package.load.bookmark) << ", \"nodes\": [";
    for (int i = 0; i < tree.Count(); ++i) {
        const TNode* node = tree.NodeAt(i);
        // The separator goes before every node but the first, so no comma trails and an empty tree
        // still closes its array properly.
        out << (i ? ",\n" : "\n") << "{\"index\": " << i << ", \"depth\": " << node->Depth()
            << ", \"name\": " << Json(node->Text()) << ", \"path\": " << Json(NodePath(node))
            << ", \"links\": [";
        for (int j = 0; j < node->LinkCount(); ++j) {
            const LinkFields r = node->LinkAt(j);
            out << (j ? ", " : "") << "{\"kind\": " << Json(r.kind)
                << ", \"path\": " << Json(r.path.toString())
                << ", \"description\": " << Json(r.description.toString()) << "}";
        }
        out << "]}";
    }
    out << "\n]}\n";
}

void PrintText(LoadedPackage& package, QTextStream& out) {
    out << "Package: " << package.Folder() << "\n";
    for (int i = 0; i < package.Tree().Count(); ++i) {
        const TNode* node = package.Tree().NodeAt(i);
        out << QString(node->Depth() * 2, u' ') << node->Text() << "\n";
        for (int j = 0; j < node->LinkCount(); ++j) {
            const LinkFields r = node->LinkAt(j);
            // A node at depth 1 is indented by 2 spaces and its links by 6, which sets them apart
            // from its child nodes at 4.
            out << QString(node->Depth() * 2 + 4, u' ') << "-> " << r.kind << ": "
                << r.path.toString();
            if (!r.description.isEmpty()) out << "  (" << r.description.toString() << ")";
            out << "\n";
        }
    }
}

}  // namespace

int Show(const Arguments& args, PersonInterface& person) {
    LoadedPackage package(person);
    const auto order =
        args.Has("--sorted") ? OpenPackage::Order::Siblings : OpenPackage::Order::AsStored;
    if (!package.Load(args.folder, args.password, false, order)) return kFailed;
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    if (args.Has("--json"))
        PrintJson(package, out);
    else
        PrintText(package, out);
    out.flush();
    return kOk;
}

int Stat(const Arguments& args, PersonInterface& person) {
    LoadedPackage package(person);
    if (!package.Load(args.folder, args.password, false)) return kFailed;
    // printf converts nothing: %d and %lld must keep matching the types of Count() and load.links.
    std::printf("nodes %d\nlinks %lld\n", package.Tree().Count(), package.load.links);
    return kOk;
}

}  // namespace tavlo::cli
