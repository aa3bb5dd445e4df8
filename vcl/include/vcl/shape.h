// TShape: a rectangle drawn with a pen of a given width, and filled. The pen is the colour of
// text on the window and the fill the colour of a box: black and white in the default colours,
// and the system's where the user asked for others (dark, high contrast, forced colours), so
// that a shape stands out from the window as its text does. The pen lies inside the bounds,
// so a shape one pixel high is a line of the pen's colour across its width.
#pragma once

#include "vcl/control.h"

class TShape : public TControl {
public:
    using TControl::TControl;
};
