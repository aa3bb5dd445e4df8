#include "screen_scale.h"

#include "vcl/form.h"

#include <algorithm>
#include <cmath>

int Scaled(int pixels, double scale)
{
    return int(std::lround(pixels * scale));
}

int KeptWithin(int designed, int size, int areaStart, int areaEnd)
{
    return std::max(areaStart, std::min(designed, areaEnd - size));
}

double ScaleForResolution(int designPixelHeight, double logicalDpi)
{
    if (designPixelHeight <= 0 || !(logicalDpi > 0)) return 1.0;
    // A setting past what a real screen asks for would only make a window too large to show,
    // or to allocate.
    const double dpi = std::min(logicalDpi, kMostScreenScale * 96.0);
    const long scaledHeight = std::lround(designPixelHeight * dpi / 96.0);
    return double(std::max(scaledHeight, 1L)) / designPixelHeight;
}
