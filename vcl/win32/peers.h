// What stands behind the layer's objects on Windows. Internal to the Win32 backend.
#pragma once

#include "vcl/classes.h"

#include "resolution.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A shape has no window of its own: the form's window draws it, in its client pixels. (A child
// window for each bar would cost more to make and show at start than drawing them all.)
struct DrawnShape {
    RECT bounds;
    int pen; // pixels, at least 1
    bool visible = true;
};

// A control's window (a child of the form's window, which destroys it), or the form's window
// and the shape it draws; and what the form's window procedure tells the control.
class ControlPeer {
public:
    explicit ControlPeer(HWND window) : window(window) {}
    ControlPeer(HWND form, DrawnShape& shape) : window(nullptr), form(form), shape(&shape) {}
    HWND const window;               // nullptr for a shape
    HWND const form = nullptr;       // a shape's form
    DrawnShape* const shape = nullptr; // held by the form's peer, which outlives the control
    std::function<void()> changed;  // an edit's EN_CHANGE
    std::function<void()> clicked;  // a button's BN_CLICKED
    std::function<void(uint16_t& key, TShiftState shift)> keyDown; // a button's key presses
};

class TForm;
class LiveRegion;

class FormPeer {
public:
    HWND window = nullptr;
    HFONT font = nullptr;
    HFONT boldFont = nullptr;
    HWND focus = nullptr; // the control that has, or gets back, the keyboard focus
    std::unique_ptr<LiveRegion> announcer; // what screen readers hear announced
    ~FormPeer();

    // What the layout is made from, kept to lay the window out again at another resolution.
    struct Placed {
        HWND window;        // nullptr for a shape
        DrawnShape* shape;  // a shape's, else nullptr
        TBounds design;
        int penWidth; // a shape's; 0 for a control with text
        bool bold;
    };
    TForm* form = nullptr;
    std::wstring fontFamily;
    int fontPixelHeight = 0;
    bool fontBold = false;
    int clientWidth = 0, clientHeight = 0;
    double dpi = 96; // what the window is laid out for
    std::vector<Placed> placed;
    std::deque<DrawnShape> shapes; // where they are drawn, kept in place as more are added

    // Draws the visible shapes on dc, the form's client area.
    void DrawShapes(HDC dc) const;

    // Lays the window out for dpi: the fonts, every control's place and size, the bars' pens;
    // the window takes frame (in screen pixels) when given, else keeps its place. Texts,
    // caret and selection stay as they are.
    void LayOut(double newDpi, const RECT* frame);
};

class ApplicationPeer {
public:
    // The window that stands for the program on the task bar, titled with the application's
    // title; the forms are owned by it, so the task bar shows it and not them (a form's
    // caption is its own).
    HWND window = nullptr;
    // The form that was hidden when the program was minimised; it comes back with the
    // application's window.
    HWND hiddenForm = nullptr;
    // The form that was active last: the application's window hands activation on to it.
    HWND activeForm = nullptr;
};

// The application's module.
HINSTANCE Instance();
// Registers a window class of the program's: the arrow cursor, the program's icon when it
// has one, extraBytes of per-window data, and background (nullptr: the window paints it).
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, bool withIcon, int extraBytes, HBRUSH background);
// Delivers a message the way the program's loop does: Tab, Shift+Tab and the other dialog
// keys go to the form's window through the dialog manager.
void DispatchToForms(MSG& message);
// The owner every form and message box gets: the application's window.
HWND ApplicationWindow();
// The control behind a child window of a form, or nullptr.
ControlPeer* PeerOf(HWND control);
