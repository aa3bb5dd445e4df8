// The few base types every control and handler shares.
#pragma once

#include <cstdint>
#include <functional>

// Root of everything a handler can be told about as its Sender.
class TObject {
public:
    virtual ~TObject() = default;
};

// Modifier keys held while a key went down; a set of these flags.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Key is a Windows virtual key code (32 for Space), which a handler may change.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;

// Position and size in design pixels (96 dpi), as the window's description gives them.
struct TBounds {
    int Left, Top, Width, Height;
};
