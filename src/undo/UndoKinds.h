#pragma once

// The journal's kinds live beside the journal in the model now; the editing and find layers
// still reach them by this name until they include the model's header themselves.
#include "model/UndoKinds.h"
