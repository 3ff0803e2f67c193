#pragma once
#include <QApplication>
#include "cli/Line.h" // caught: cli
#include "editing/ui/Form.h"
#include "shell/ui/Window.h"
