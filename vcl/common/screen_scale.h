// How far the design is scaled for a screen. Internal to the layer.
#pragma once

// No real screen asks for more than four times the design size (384 dpi).
inline constexpr double kMostScreenScale = 4.0;

// A length of the design, in pixels of a screen scaled by scale (ScaleForResolution).
int Scaled(int pixels, double scale);

// A designed coordinate, moved just enough that something of size from it lies within the
// screen's area from areaStart to areaEnd (areaEnd itself outside); at areaStart where it
// cannot fit. How a window is kept whole on the screen's work area, along each axis.
int KeptWithin(int designed, int size, int areaStart, int areaEnd);
