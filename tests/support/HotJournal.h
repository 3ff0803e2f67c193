#pragma once

#include <QString>

namespace tavlo::test {

// Leaves what a program killed in the middle of a write transaction leaves: the
// database's table Data half rewritten and a hot journal beside it (Data.mdb-journal),
// which the next connection allowed to write rolls back.
void LeaveHotJournal(const QString& database);

}  // namespace tavlo::test
