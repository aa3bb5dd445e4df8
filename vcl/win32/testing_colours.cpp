// The colours a user asked for, on Windows: a high-contrast scheme, as the Ease of Access
// settings put it in place (the system colours, and the high-contrast flag that programs may
// ask for), broadcast to every window while the program runs.
#include "vcl/testing.h"

#include "peers.h"

#include <windows.h>

#include <array>
#include <vector>

namespace vcltest {
namespace {

constexpr std::array kElements = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_HIGHLIGHT,
                                  COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT,
                                  COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_WINDOWFRAME};

// Windows' High Contrast Black in those elements' order; High Contrast White is its negative
// but for the highlight.
constexpr std::array<COLORREF, kElements.size()> kHighContrastBlack = {
    RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(26, 235, 255),
    RGB(0, 0, 0), RGB(63, 242, 63), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
constexpr std::array<COLORREF, kElements.size()> kHighContrastWhite = {
    RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(55, 0, 110),
    RGB(255, 255, 255), RGB(96, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0),
    RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)};

void SetHighContrastFlag(bool on, const wchar_t* scheme)
{
    HIGHCONTRASTW setting{sizeof setting, on ? DWORD(HCF_HIGHCONTRASTON) : 0u, const_cast<wchar_t*>(scheme)};
    // Wine keeps no such flag (it answers FALSE); the colours are what the window draws with.
    SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof setting, &setting, SPIF_SENDCHANGE);
}

} // namespace

std::vector<ColourScheme> OfferedColourSchemes()
{
    return {ColourScheme::HighContrastBlack, ColourScheme::HighContrastWhite};
}

void UseColourScheme(ColourScheme scheme)
{
    static const std::array<COLORREF, kElements.size()> started = [] {
        std::array<COLORREF, kElements.size()> colours{};
        for (size_t i = 0; i < kElements.size(); ++i) colours[i] = GetSysColor(kElements[i]);
        return colours;
    }();
    const std::array<COLORREF, kElements.size()>* colours = &started;
    switch (scheme) {
    case ColourScheme::Default: SetHighContrastFlag(false, nullptr); break;
    case ColourScheme::Dark: return; // Windows' dark mode leaves the system colours as they are
    case ColourScheme::HighContrastBlack: colours = &kHighContrastBlack; break;
    case ColourScheme::HighContrastWhite: colours = &kHighContrastWhite; break;
    }
    // Every window is sent WM_SYSCOLORCHANGE and drawn again before this returns.
    SetSysColors(int(kElements.size()), kElements.data(), colours->data());
    if (scheme != ColourScheme::Default) {
        SetHighContrastFlag(true, scheme == ColourScheme::HighContrastBlack ? L"High Contrast Black" : L"High Contrast White");
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchToForms(message);
}

} // namespace vcltest
