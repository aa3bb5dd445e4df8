// How far the design is scaled for a screen. Internal to the layer.
#pragma once

// No real screen asks for more than four times the design size (384 dpi).
inline constexpr double kMostScreenScale = 4.0;
