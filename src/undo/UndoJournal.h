#pragma once

// The journal belongs to the open package now; the editing and find layers still reach it
// by this name until they include the model's header themselves.
#include "model/UndoJournal.h"
