#include "model/Tree.h"
#include "navigation/Route.h"
#include "undo/Journal.h"
