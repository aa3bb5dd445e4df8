// What tests of the Win32 backend alone may drive: what only Windows does to a window. Tests of
// behaviour use vcl/testing.h, which every backend implements.
#pragma once

#include "vcl/form.h"
#include "vcl/testing.h"

namespace vcltest {

// As Windows does when the window comes to a monitor of another resolution, or the monitor's
// setting changes, for a program aware of each monitor's resolution: it asks the window for
// its size at dpi (WM_GETDPISCALEDSIZE), then tells it the resolution with a rectangle of that
// size where the window stands (WM_DPICHANGED). Returns when the window is laid out again.
void ChangeResolution(TForm& form, int dpi);

} // namespace vcltest
