#pragma once
#include "../../Outside.h"  // caught: outside
#include "../model/Tree.h"  // caught: relative
#include "../undo/Journal.h" // caught: upward
#include "model/Tree.h"
#include "undo/Journal.h"   // caught: upward
