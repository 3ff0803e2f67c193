#pragma once
#include <QIcon>
#include "common/ui/Dialog.h"
#include "model/Tree.h"
#include "navigation/ui/Panel.h" // caught: upward
