#pragma once
#include <QPushButton>
#include "common/Text.h"
