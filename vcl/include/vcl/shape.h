// TShape: a rectangle drawn with a black pen of a given width and filled white.
// The pen lies inside the bounds, so a shape one pixel high is a black line across its width.
#pragma once

#include "vcl/control.h"

class TShape : public TControl {
public:
    using TControl::TControl;
};
