/*
 * Carries out Export and Import for the command line by driving the same stepwise engines the
 * wizard uses, with marks set from the arguments instead of by a person. Both set up the engine
 * and its folder, run one StepAndTell to get a selection tree, mark that tree, then let
 * RunFromSelection take the other three steps. Export works on a package it merely loads, while
 * Import runs inside EditPackage and settles its messages and copied files after that call
 * returns.
 */
#include <unistd.h>

#include <QDir>
#include <cstdio>
#include <optional>

#include "cli/Commands.h"
#include "cli/LoadedPackage.h"
#include "cli/NodePathWords.h"
#include "cli/PackageEdit.h"
#include "cli/PasswordLine.h"
#include "common/PersonInterface.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "exchange/StepAndTell.h"
#include "model/CheckMarks.h"
#include "storage/PasswordText.h"
#include "storage/PasswordTrial.h"

namespace tavlo::cli {

namespace {

// Resolves against the folder the command was started in and folds ".." by text alone: "../out"
// from /home/work gives /home/out. An absolute path is kept apart from that folding.
QString FromWorkingFolder(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// The other package's password comes as the next line of standard input.
LogOnAnswer LogOnFromStdin(const QString& folder, PersonInterface& person) {
    // Tried first so that a package without a password takes no line from standard input, which a
    // script would otherwise have to supply.
    if (OpensWithoutPassword(folder)) return {kOpenedWithoutAsking};
    // The prompt appears only at a terminal and goes to standard error, so redirected output stays
    // free of it.
    if (::isatty(STDIN_FILENO))
        std::fprintf(stderr, "Password of %s: ", qPrintable(QDir::toNativeSeparators(folder)));
    QString password = ReadPasswordLine();
    const Opened<void> tried = TryPackagePassword(folder, password);
    if (tried) return {kOpenedWithPassword, password};
    // Only a rejected password is wiped here; an accepted one goes back to the engine in the
    // answer.
    WipePassword(password);
    person.Tell(QStringLiteral("The package in %1 does not open with the password given.\n%2")
                    .arg(folder, tried.Why().cause),
                PersonInterface::Icon::Error);
    return {kLoginGivenUp};
}

// Runs the wizard's steps 2 to 4 without questions: failed copies are reported and
// skipped, files only when wanted.
bool RunFromSelection(TQvComInterface& engine, bool withFiles, PersonInterface& person,
                      Notice* closing = nullptr) {
    if (!StepAndTell(engine, person) || !StepAndTell(engine, person)) return false;
    // The marks have to be cleared between the second and third of these steps, as the last one
    // acts on them.
    if (!withFiles) MarkAll(engine.Files().Tree(), kUnchecked);
    return StepAndTell(engine, person, closing);
}

// After a failed save: the copies of the import were removed, apart from kept.
void TellUndoneCopies(const QStringList& kept, PersonInterface& person) {
    QString text = QStringLiteral(
        "The files copied for the import were removed, as the package that would point at "
        "them was not saved.");
    if (!kept.isEmpty()) text += QStringLiteral("\nStill there:\n") + kept.join(u'\n');
    person.Tell(
        text, kept.isEmpty() ? PersonInterface::Icon::Information : PersonInterface::Icon::Warning);
}

}  // namespace

int Export(const Arguments& args, PersonInterface& person) {
    LoadedPackage loaded(person);
    if (!loaded.Load(args.folder, args.password, false, OpenPackage::Order::Siblings))
        return kFailed;
    TQvExport engine(loaded.package, person);
    engine.SetAskOnCopyFailure(false);
    engine.SetTargetFolder(FromWorkingFolder(args.Value("--to")));
    if (!StepAndTell(engine, person)) return kFailed;
    TNodeTree& selection = engine.SelectionTree();
    // Starts from nothing marked, so that only the nodes named on the command line are exported.
    MarkAll(selection, kUnchecked);
    for (const QString& path : args.words) {
        TNode* node = NodeAtPath(selection, path, person);
        if (!node) return kFailed;
        // ToggleMark flips the mark, so a path named twice must not reach it a second time.
        if (node->StateIndex() != kChecked) ToggleMark(node);
    }
    if (!RunFromSelection(engine, !args.Has("--no-files"), person)) return kFailed;
    std::printf("%s\n", qPrintable(engine.TargetFolder()));
    // Files left out make the status a failure even though the export was written and its folder
    // printed.
    return engine.LeftOut().isEmpty() ? kOk : kFailed;
}

int Import(const Arguments& args, PersonInterface& person) {
    bool known = false;
    const uint mode = args.Value("--mode").toUInt(&known);
    // The number is judged only when --mode was given, since a missing value also fails to parse.
    // "--mode x" ends here with the usage status, before the package is opened.
    if (args.HasValue("--mode") && (!known || mode > kImportToCorrespondingLocation)) {
        std::fprintf(stderr, "tavlo-cli: --mode takes 0, 1 or 2\n");
        return kUsage;
    }
    // An explicit --mode wins over the choice that --into implies; with neither, the import goes
    // to the root.
    quint8 importMode = args.HasValue("--into") ? kImportToSelected : kImportToRoot;
    if (args.HasValue("--mode")) importMode = static_cast<quint8>(mode);
    // The import is done only once the package is saved: until then its closing message
    // waits, and a failed save takes the copies back with it.
    std::optional<TQvImport> engine;
    Notice closing{};
    bool merged = false;
    const int status = EditPackage(args, person, [&](OpenPackage& package) {
        TNodeTree& tree = package.Tree();
        package.Select(nullptr);
        if (args.HasValue("--into")) {
            TNode* into = NodeAtPath(tree, args.Value("--into"), person);
            if (!into) return EditOutcome::Refusal();
            package.Select(into);
        }
        engine.emplace(
            package, importMode,
            [&person](const QString& folder) { return LogOnFromStdin(folder, person); }, person);
        engine->SetAskOnCopyFailure(false);
        engine->SetSourceFolder(FromWorkingFolder(args.Value("--from")));
        if (!StepAndTell(*engine, person)) return EditOutcome::Refusal();
        MarkAll(engine->SelectionTree(), kChecked);
        if (!RunFromSelection(*engine, true, person, &closing)) return EditOutcome::Refusal();
        merged = true;
        return EditOutcome{EditOutcome::Changed, engine->SourcePath()};
    });
    // Without merged, a refusal inside the callback would look like a failed save. Returning here
    // also guards the uses of engine below, which may never have been created.
    if (!merged) return status;
    if (status != kOk) {
        TellUndoneCopies(engine->RemoveCopies(), person);
        return status;
    }
    person.Tell(closing.text, closing.icon);
    return engine->LeftOut().isEmpty() ? kOk : kFailed;
}

}  // namespace tavlo::cli
