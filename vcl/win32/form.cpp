#include "vcl/form.h"

#include "vcl/application.h"

#include "peers.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace {

const wchar_t kFormClass[] = L"KvotlaForm";
const wchar_t kShapeClass[] = L"KvotlaShape";
const DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

int Scaled(int pixels, double scale)
{
    return int(std::lround(pixels * scale));
}

FormPeer* FormOf(HWND window)
{
    return reinterpret_cast<FormPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The control the keyboard goes back to: the one that had it, unless it has been hidden
// since, then the next tab stop (as the dialog manager would pick).
HWND FocusToRestore(HWND form, FormPeer& peer)
{
    if (peer.focus != nullptr && !IsWindowVisible(peer.focus)) peer.focus = GetNextDlgTabItem(form, peer.focus, FALSE);
    return peer.focus;
}

bool IsEdit(HWND window)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return lstrcmpiW(name, L"Edit") == 0;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    FormPeer* form = FormOf(window);
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0) {
            ControlPeer* control = PeerOf(reinterpret_cast<HWND>(lParam));
            if (control == nullptr) return 0;
            if (HIWORD(wParam) == EN_CHANGE && control->changed) control->changed();
            else if (HIWORD(wParam) == BN_CLICKED && control->clicked) control->clicked();
        }
        return 0; // Enter and Escape from the dialog manager (IDOK, IDCANCEL) do nothing here
    case WM_ACTIVATE:
        // As a dialog does: the control that had the focus gets it back, with its caret and
        // selection as they were, when the window is active again (after a message box too).
        if (form == nullptr) break;
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus != nullptr && IsChild(window, focus)) form->focus = focus;
        } else {
            Application->Peer().activeForm = window;
            if (HWND focus = FocusToRestore(window, *form); focus != nullptr && !HIWORD(wParam)) {
                SetFocus(focus);
                return 0;
            }
        }
        break;
    case WM_SETFOCUS:
        if (HWND focus = form != nullptr ? FocusToRestore(window, *form) : nullptr) {
            SetFocus(focus);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // Minimising minimises the application's window, whose task bar button brings the
        // form back; the form itself is hidden meanwhile (Windows hides only owned pop-ups).
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            Application->Peer().hiddenForm = window;
            ShowWindow(window, SW_HIDE);
            ShowWindow(ApplicationWindow(), SW_MINIMIZE);
            return 0;
        }
        break;
    case WM_CLOSE:
        if (Application->Peer().hiddenForm == window) Application->Peer().hiddenForm = nullptr;
        ShowWindow(window, SW_HIDE);
        if (Application->MainForm() != nullptr && Application->MainForm()->Peer().window == window) PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The pen lies wholly inside the bounds: black throughout, then the white inside, if any is
// left. A shape thinner than twice its pen is a black line.
LRESULT CALLBACK ShapeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT bounds;
        GetClientRect(window, &bounds);
        FillRect(dc, &bounds, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const int pen = int(GetWindowLongPtrW(window, 0));
        InflateRect(&bounds, -pen, -pen);
        if (!IsRectEmpty(&bounds)) FillRect(dc, &bounds, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterClassesOnce()
{
    static const bool registered = [] {
        RegisterWindowClass(kFormClass, FormProc, true, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        RegisterWindowClass(kShapeClass, ShapeProc, false, sizeof(LONG_PTR) /* the pen's width */, nullptr);
        return true;
    }();
    (void)registered;
}

HFONT MakeFont(const std::wstring& family, int pixelHeight, bool bold, double scale)
{
    // A negative height asks for the character height, as a point size does.
    return CreateFontW(-Scaled(pixelHeight, scale), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, family.c_str());
}

HWND MakeChild(const FormPeer& form, const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle,
               TBounds bounds, double scale, HFONT font)
{
    HWND child = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                 Scaled(bounds.Left, scale), Scaled(bounds.Top, scale), Scaled(bounds.Width, scale),
                                 Scaled(bounds.Height, scale), form.window, nullptr, Instance(), nullptr);
    if (font != nullptr) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

} // namespace

double ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

FormPeer::~FormPeer()
{
    if (Application->Peer().hiddenForm == window) Application->Peer().hiddenForm = nullptr;
    if (Application->Peer().activeForm == window) Application->Peer().activeForm = nullptr;
    if (window != nullptr) DestroyWindow(window);
    if (font != nullptr) DeleteObject(font);
    if (boldFont != nullptr) DeleteObject(boldFont);
}

TForm::TForm(const WindowDescription& description)
    : name_(description.Name), scale_(ScaleForResolution(description.Font.PixelHeight, ScreenDpi())),
      peer_(std::make_unique<FormPeer>())
{
    RegisterClassesOnce();
    const std::wstring family = Wide(description.Font.Family);
    peer_->font = MakeFont(family, description.Font.PixelHeight, description.Font.Bold, scale_);
    peer_->boldFont = MakeFont(family, description.Font.PixelHeight, true, scale_);
    RECT frame{0, 0, Scaled(description.ClientWidth, scale_), Scaled(description.ClientHeight, scale_)};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, 0);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // The designed place, moved just enough that the whole window is on the work area.
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int left = std::max(int(work.left), std::min(description.Left, int(work.right) - width));
    const int top = std::max(int(work.top), std::min(description.Top, int(work.bottom) - height));
    // Owned by the application's window, which is what the task bar shows.
    peer_->window = CreateWindowExW(0, kFormClass, Wide(description.Caption).c_str(), kFormStyle, left, top, width, height,
                                    ApplicationWindow(), nullptr, Instance(), peer_.get());
}

TForm::~TForm() = default;

void TForm::Show()
{
    ShowWindow(ApplicationWindow(), SW_SHOWNOACTIVATE);
    ShowWindow(peer_->window, SW_SHOWNORMAL);
    SetForegroundWindow(peer_->window);
    if (peer_->focus != nullptr) SetFocus(peer_->focus);
}

// Windows has no announcement that screen readers take from a plain Win32 program without a
// UI Automation provider; the result's edit box is read when it is visited.
void TForm::Announce(const std::string&) {}

TEdit* TForm::AddEdit(std::string_view name, TBounds bounds, std::string_view text, std::string_view)
{
    HWND edit = MakeChild(*peer_, L"EDIT", Wide(text), WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, bounds, scale_,
                          peer_->font);
    // No limit of the control's own: it would cut a long paste silently. The box refuses one
    // whole instead (edit.cpp).
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    return Keep(std::make_unique<TEdit>(std::string(name), std::make_unique<ControlPeer>(edit)));
}

TShape* TForm::AddShape(std::string_view name, TBounds bounds, int penWidth)
{
    HWND shape = MakeChild(*peer_, kShapeClass, L"", 0, 0, bounds, scale_, nullptr);
    SetWindowLongPtrW(shape, 0, std::max(1, Scaled(penWidth, scale_)));
    return Keep(std::make_unique<TShape>(std::string(name), std::make_unique<ControlPeer>(shape)));
}

TButton* TForm::AddButton(std::string_view name, TBounds bounds, std::string_view caption, bool bold, std::string_view,
                          std::string_view)
{
    HWND button = MakeChild(*peer_, L"BUTTON", Wide(caption), WS_TABSTOP | BS_PUSHBUTTON, 0, bounds, scale_,
                            bold ? peer_->boldFont : peer_->font);
    return Keep(std::make_unique<TButton>(std::string(name), std::make_unique<ControlPeer>(button)));
}

void TForm::SetTabOrder(const std::vector<TControl*>& order)
{
    // The dialog manager goes through the tab stops in their stacking order.
    HWND previous = HWND_TOP;
    for (TControl* control : order) {
        SetWindowPos(control->Peer().window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control->Peer().window;
    }
    if (order.empty()) return;
    // The first box starts with its whole text selected, as if just entered by Tab.
    peer_->focus = order.front()->Peer().window;
    if (IsEdit(peer_->focus)) SendMessageW(peer_->focus, EM_SETSEL, 0, -1);
}

void DispatchToForms(MSG& message)
{
    if (HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr) {
        wchar_t name[32] = {};
        GetClassNameW(root, name, 32);
        if (lstrcmpW(name, kFormClass) == 0 && IsDialogMessageW(root, &message)) return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}
