#pragma once

#include "common/Notice.h"
#include "common/Outcome.h"

namespace tavlo {

// How the wizard and tavlo-cli tell what a step of an export or import came to: what it
// had to say along the way, in order, then its failure, when it has a text.
void TellStep(PersonInterface& person, const Notices& told, const Done& outcome);

}  // namespace tavlo
