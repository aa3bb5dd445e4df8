// Windows virtual key codes for Qt keys, as key handlers receive them.
// Keys with no virtual code here map to 0.
#pragma once

#include "vcl/classes.h"

#include <Qt>

uint16_t VirtualKeyFromQt(int qtKey);
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers);
