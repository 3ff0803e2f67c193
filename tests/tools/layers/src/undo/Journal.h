#pragma once
#include "cli/Line.h"   // caught: cli
#include "shell/Main.h" // caught: shell
