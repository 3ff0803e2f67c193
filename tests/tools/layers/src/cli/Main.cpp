#include <QApplication> // caught: gui-header
#include "cli/Line.h"
#include "editing/Edit.h"
#include "model/ui/View.h" // caught: cli-gui
#include "shell/Main.h"    // caught: shell
