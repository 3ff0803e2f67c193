/*
 * Searches node names and link paths for a text and replaces text in link paths. FindMatches loads
 * the package, searches it and prints the rows as tab-separated text or JSON. ReplacePaths hands
 * ReplaceInPackage either to EditPackage or, for a dry run, to a package loaded in memory, so both
 * ways share one search, one replacement and one report.
 */
#include <QTextStream>
#include <cstdio>
#include <vector>

#include "cli/Commands.h"
#include "cli/JsonText.h"
#include "cli/LoadedPackage.h"
#include "cli/PackageEdit.h"
#include "common/PersonInterface.h"
#include "find/FindReplace.h"
#include "model/NodePaths.h"
#include "model/NodeTree.h"

namespace tavlo::cli {

namespace {

// Giving both options means the same as giving neither: names and link paths are both searched.
FindScope ScopeOf(const Arguments& args) {
    const bool names = args.Has("--names");
    const bool paths = args.Has("--paths");
    if (names == paths) return FindScope::NameOrLinkPath;
    return names ? FindScope::NodeName : FindScope::LinkPath;
}

// The link index is meaningful only for a row that has a link, so a match on the name alone yields
// an empty kind.
QString KindOf(const FindRow& row) {
    return row.HasLink() ? row.node.Get()->LinkAt(row.link).kind : QString();
}

// A match on a name prints the node path alone; a match on a link adds three tab-separated fields:
// link index, kind and path.
void PrintText(const FindRows& rows, QTextStream& out) {
    for (const FindRow& row : rows) {
        out << NodePath(row.node.Get());
        if (row.HasLink())
            out << '\t' << row.link << '\t' << KindOf(row) << '\t' << row.LinkPath().toString();
        out << '\n';
    }
}

// A match on a name has "link": null and no kind or path keys, so a consumer must test link before
// reading the others.
void PrintJson(const QString& folder, const FindRows& rows, QTextStream& out) {
    out << "{\"package\": " << Json(folder) << ", \"matches\": [";
    bool first = true;
    for (const FindRow& row : rows) {
        // The separator is written before each match rather than after it, which leaves no
        // trailing comma to make the JSON invalid.
        out << (first ? "\n" : ",\n") << "{\"node\": " << Json(NodePath(row.node.Get()));
        if (row.HasLink())
            out << ", \"link\": " << row.link << ", \"kind\": " << Json(KindOf(row))
                << ", \"path\": " << Json(row.LinkPath().toString());
        else
            out << ", \"link\": null";
        out << '}';
        first = false;
    }
    out << "\n]}\n";
}

void TellNothingFound(const QString& text, const char* where, PersonInterface& person) {
    person.Tell(QStringLiteral("No %1 contains \"%2\".").arg(QLatin1String(where), text),
                PersonInterface::Icon::Error);
}

// Replaces the text in every link path that contains it; the lines name each link
// changed with its new path. Refused when no path contains the text, or when none could
// change (the person has been told why).
EditOutcome ReplaceInPackage(OpenPackage& package, const QString& text, const QString& value,
                             PersonInterface& person) {
    FindRows rows = Search(package.Tree(), text, MatchMode::AnyPart, FindScope::LinkPath);
    if (rows.empty()) {
        TellNothingFound(text, "link path", person);
        return EditOutcome::Refusal();
    }
    std::vector<QUtf8StringView> before;
    before.reserve(rows.size());
    for (const FindRow& row : rows) before.push_back(row.LinkPath());
    const ReplaceAllOutcome outcome =
        ReplaceAll(rows, {MatchMode::AnyPart, text, value}, package, nullptr);
    // Told before the outcome is judged, so the reasons for links left alone appear even when
    // other links were replaced.
    for (const Failure& why : outcome.leftAlone) person.Tell(why.Text(), why.icon);
    // Zero replacements are a refusal only if some were counted as emptied. With both counts at
    // zero the result is Unchanged and reports "replaced 0 link paths".
    if (outcome.replaced == 0 && outcome.emptied > 0) return EditOutcome::Refusal();
    QString lines;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].LinkPath() != before[i])
            lines += QStringLiteral("%1\t%2\t%3\n")
                         .arg(NodePath(rows[i].node.Get()))
                         .arg(rows[i].link)
                         .arg(rows[i].LinkPath().toString());
    // The total closes the report without a line break, which is left to whoever prints it, as the
    // dry run does.
    lines += QStringLiteral("replaced %1 link paths").arg(outcome.replaced);
    return {outcome.replaced > 0 ? EditOutcome::Changed : EditOutcome::Unchanged, lines};
}

}  // namespace

int FindMatches(const Arguments& args, PersonInterface& person) {
    LoadedPackage package(person);
    if (!package.Load(args.folder, args.password, false)) return kFailed;
    const QString& text = args.words[0];
    const FindScope scope = ScopeOf(args);
    const FindRows rows = Search(package.package.Tree(), text, MatchMode::AnyPart, scope);
    if (rows.empty()) {
        TellNothingFound(text,
                         scope == FindScope::LinkPath   ? "link path"
                         : scope == FindScope::NodeName ? "node name"
                                                        : "node name or link path",
                         person);
        // No match is a failure status, so a script can test for a match without reading the
        // output.
        return kFailed;
    }
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    if (args.Has("--json"))
        PrintJson(package.Folder(), rows, out);
    else
        PrintText(rows, out);
    out.flush();
    return kOk;
}

int ReplacePaths(const Arguments& args, PersonInterface& person) {
    // Both words are indexed unchecked: the command must have been given its two words before it
    // gets here.
    const QString& text = args.words[0];
    const QString& value = args.words[1];
    if (!args.Has("--dry-run"))
        return EditPackage(args, person, [&](OpenPackage& package) {
            return ReplaceInPackage(package, text, value, person);
        });
    // The same replacement in memory only: nothing is locked or written.
    LoadedPackage loaded(person);
    if (!loaded.Load(args.folder, args.password, false, OpenPackage::Order::Siblings))
        return kFailed;
    // The links really change, but only in the loaded package, which goes away on return without
    // being saved.
    const EditOutcome outcome = ReplaceInPackage(loaded.package, text, value, person);
    // ReplaceInPackage has already told the person why, so nothing more is printed.
    if (outcome.kind == EditOutcome::Refused) return kFailed;
    // Written as UTF-8 whatever the locale, matching the encoding FindMatches sets on its stream.
    std::printf("%s (dry run: nothing written)\n", outcome.line.toUtf8().constData());
    return kOk;
}

}  // namespace tavlo::cli
