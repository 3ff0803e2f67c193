#pragma once
#include <QtCore/QString>
#include <QIcon>                 // caught: gui-header
#include <QtWidgets/QPushButton> // caught: gui-header
#include "common/Text.h"
#include "editing/Edit.h"    // caught: upward
#include "model/Node.h"
#include "model/ui/View.h"   // caught: core-ui
#include "ui/View.h"         // caught: core-ui
