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

// The icons Windows shows for a window, as its pixel sizes (0 for none): the large one (the
// task bar, the window switcher) and the small one (the title bar).
struct IconSizes {
    int large = 0;
    int small = 0;
    bool operator==(const IconSizes&) const = default;
};
// The form's own, and those of the window that stands for the program on the task bar.
IconSizes FormIcons(const TForm& form);
IconSizes TaskBarIcons();
// The sizes Windows asks for: SM_CXICON and SM_CXSMICON.
IconSizes SystemIconSizes();

} // namespace vcltest
