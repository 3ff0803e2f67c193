#pragma once

#include <QString>
#include <functional>

#include "cli/Commands.h"

namespace tavlo {
class OpenPackage;
class TNode;
}  // namespace tavlo

namespace tavlo::cli {

// What an edit of a package came to, and the one line that says so on success.
struct EditOutcome {
    enum Kind { Refused, Unchanged, Changed };
    Kind kind = Refused;
    QString line;
    // Changed, but not everything asked for was done; the person has been told what not.
    bool incomplete = false;

    // The edit was refused; the person has been told why.
    static EditOutcome Refusal() { return {}; }
    // The node's path, after an edit that changed the tree or did not need to.
    static EditOutcome At(const TNode* node, Kind kind = Changed);
};

// Locks the package for writing, loads it in sibling order, lets edit change its tree and
// saves it in place, atomically, when the edit changed it. A refused edit writes
// nothing; an edit that changes nothing writes nothing either, so the backups stay.
int EditPackage(const Arguments& args, PersonInterface& person,
                const std::function<EditOutcome(OpenPackage&)>& edit);

}  // namespace tavlo::cli
