#pragma once

#include "common/Notice.h"
#include "common/PersonInterface.h"

namespace tavlo {

class TQvComInterface;

// How the wizard and tavlo-cli take a step of an export or import: the engine's current
// step, then what it had to say along the way, in order, and its failure, when that has
// a text, told to the person. Whether the step went through. closing, when given, keeps
// the closing message of a run that went through untold, for a caller whose work is
// done only later (tavlo-cli's import, once the package is saved).
bool StepAndTell(TQvComInterface& engine, PersonInterface& person, Notice* closing = nullptr);

}  // namespace tavlo
