// What each backend gives the layer's testing code that every backend shares
// (testing_input.cpp). Internal to the layer's testing code.
#pragma once

#include "vcl/testing.h"

namespace vcltest {

// Puts the focus in the box and selects its whole text, as a user's click and Ctrl+A do;
// false, having said why on stderr, where the box cannot take the focus.
bool SelectWholeText(TEdit& edit);
// The key, to the box (which has the focus), as the keyboard gives it.
void PressIn(TEdit& edit, Key key);

} // namespace vcltest
