// What screen readers are told on Windows. Internal to the Win32 backend.
//
// Names and descriptions: a control's accessible name (and description) is the program's, not
// read from a label. It is given the way Windows documents for a plain Win32 program, dynamic
// annotation (IAccPropServices), the first time a screen reader asks for the control
// (WM_GETOBJECT): a run without one loads nothing of it. Where the system lacks annotation
// (Wine), the control answers that request itself with Windows' standard accessible object for
// it, the name and description replaced.
//
// Announcements: a live region, a one-pixel text element of the form whose UI Automation
// LiveSetting is polite; to announce, its text and name become the announcement and
// EVENT_OBJECT_LIVEREGIONCHANGED is raised (what NVDA and JAWS listen to). Where Windows has it
// (10, version 1709 and later) and a UI Automation client listens, a UI Automation notification
// with the same text follows (what Narrator listens to). Everything beyond user32 is looked up
// at run time, so the program starts on any Windows it started on before.
#pragma once

#include <windows.h>

#include <string>

// IID_IAccessible, spelled out: the import library offers it as oleacc.dll's exported data, and
// a reference to that binds to an import thunk, not to the identifier (and oleacc is not
// linked at all: the program loads it when a screen reader first asks).
inline constexpr GUID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Names the control (a child window) for screen readers, with a description when one is given.
void NameForScreenReaders(HWND control, std::wstring name, std::wstring description = {});

class LiveRegion {
public:
    explicit LiveRegion(HWND form);
    // Says the text once, in passing; the focus stays where it is. The same text twice in a
    // row is said once.
    void Say(const std::wstring& text);

private:
    HWND form_;
    HWND region_;
    std::wstring last_;
};
