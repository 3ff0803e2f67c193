/*
 * Runs one edit between a locked load and a save in place, and turns its outcome into an exit
 * status and one printed line.
 */
#include "cli/PackageEdit.h"

#include <cstdio>

#include "cli/LoadedPackage.h"
#include "model/NodePaths.h"

namespace tavlo::cli {

EditOutcome EditOutcome::At(const TNode* node, Kind kind) {
    return {kind, NodePath(node)};
}

int EditPackage(const Arguments& args, PersonInterface& person,
                const std::function<EditOutcome(OpenPackage&)>& edit) {
    LoadedPackage loaded(person);
    if (!loaded.Load(args.folder, args.password, true, OpenPackage::Order::Siblings))
        return kFailed;
    const EditOutcome outcome = edit(loaded.package);
    if (outcome.kind == EditOutcome::Refused) return kFailed;
    if (outcome.kind == EditOutcome::Changed && !loaded.SaveInPlace()) return kFailed;
    std::printf("%s\n", outcome.line.toUtf8().constData());
    // An incomplete edit's changes are saved and its line is printed, yet the exit status still
    // reports failure.
    return outcome.incomplete ? kFailed : kOk;
}

}  // namespace tavlo::cli
