#include "vcl/form.h"

#include "vcl/application.h"

#include "accessibility.h"
#include "peers.h"
#include "screen_scale.h"
#include "text.h"

#include <algorithm>

namespace {

const wchar_t kFormClass[] = L"KvotlaForm";
const DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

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

// A control of the form told of new system colours (EnumChildWindows' callback).
BOOL CALLBACK TellOfNewColours(HWND child, LPARAM)
{
    SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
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
    case WM_GETDPISCALEDSIZE:
        // The layout grows with the font, not in proportion to the resolution: Windows is told
        // the size the window will have, so that the rectangle it then suggests fits it.
        if (form != nullptr) {
            const double scale = ScaleForResolution(form->fontPixelHeight, double(wParam));
            *reinterpret_cast<SIZE*>(lParam) = FrameSize(Scaled(form->clientWidth, scale),
                                                         Scaled(form->clientHeight, scale), kFormStyle, double(wParam));
            return TRUE;
        }
        break;
    case WM_DPICHANGED:
        if (form != nullptr) {
            form->LayOut(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        }
        break;
    case WM_PAINT:
        if (form != nullptr) {
            PAINTSTRUCT paint;
            form->DrawShapes(BeginPaint(window, &paint));
            EndPaint(window, &paint);
            return 0;
        }
        break;
    case WM_SYSCOLORCHANGE:
        // Only top-level windows are told of new system colours: the common controls inside
        // must be told by their parent.
        EnumChildWindows(window, TellOfNewColours, 0);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_SETTINGCHANGE:
        // High contrast switched on or off (SPI_SETHIGHCONTRAST) comes with new system colours.
        if (wParam == SPI_SETHIGHCONTRAST) InvalidateRect(window, nullptr, TRUE);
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

void RegisterClassesOnce()
{
    static const bool registered = [] {
        RegisterWindowClass(kFormClass, FormProc, true, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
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

// Whether each control of order lies below the one before it in the stacking order (others
// may lie between: the dialog manager passes over what is not a tab stop).
bool StackedInOrder(const std::vector<TControl*>& order)
{
    auto next = order.begin();
    for (HWND child = order.empty() ? nullptr : order.front()->Peer().window; child != nullptr && next != order.end();
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == (*next)->Peer().window) ++next;
    }
    return next == order.end();
}

RECT ScaledRect(TBounds bounds, double scale)
{
    const int left = Scaled(bounds.Left, scale), top = Scaled(bounds.Top, scale);
    return {left, top, left + Scaled(bounds.Width, scale), top + Scaled(bounds.Height, scale)};
}

} // namespace

// The pen lies wholly inside the bounds: pen throughout, then the fill inside, if any is left.
// A shape thinner than twice its pen is a line of the pen's colour. The pen is the colour of
// text on the window's button face and the fill a box's, from the system colours: black and
// white in Windows' default scheme, and whatever a high-contrast scheme makes of them.
void FormPeer::DrawShapes(HDC dc) const
{
    for (const DrawnShape& shape : shapes) {
        if (!shape.visible) continue;
        RECT inside = shape.bounds;
        FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNTEXT));
        InflateRect(&inside, -shape.pen, -shape.pen);
        if (!IsRectEmpty(&inside)) FillRect(dc, &inside, GetSysColorBrush(COLOR_WINDOW));
    }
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
    : name_(description.Name), peer_(std::make_unique<FormPeer>())
{
    RegisterClassesOnce();
    FormPeer& form = *peer_;
    form.form = this;
    form.fontFamily = Wide(description.Font.Family);
    form.fontPixelHeight = description.Font.PixelHeight;
    form.fontBold = description.Font.Bold;
    form.clientWidth = description.ClientWidth;
    form.clientHeight = description.ClientHeight;
    form.dpi = ScreenDpi();
    scale_ = ScaleForResolution(form.fontPixelHeight, form.dpi);
    form.font = MakeFont(form.fontFamily, form.fontPixelHeight, form.fontBold, scale_);
    form.boldFont = MakeFont(form.fontFamily, form.fontPixelHeight, true, scale_);
    const SIZE size = FrameSize(Scaled(form.clientWidth, scale_), Scaled(form.clientHeight, scale_), kFormStyle, form.dpi);
    // The designed place, moved just enough that the whole window is on the work area.
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int left = KeptWithin(description.Left, int(size.cx), int(work.left), int(work.right));
    const int top = KeptWithin(description.Top, int(size.cy), int(work.top), int(work.bottom));
    // Owned by the application's window, which is what the task bar shows.
    form.window = CreateWindowExW(0, kFormClass, Wide(description.Caption).c_str(), kFormStyle, left, top, size.cx,
                                  size.cy, ApplicationWindow(), nullptr, Instance(), &form);
    // Made for the system's resolution; where the monitor that holds it has another, laid out
    // for that one before any control is made or anything is seen.
    if (const double dpi = WindowDpi(form.window); dpi != form.dpi) form.LayOut(dpi, nullptr);
    form.announcer = std::make_unique<LiveRegion>(form.window);
}

namespace {

// The window's size for a client area of width by height with the frame it draws, as the window
// itself works it out (WM_NCCALCSIZE) for a window at place: at whatever resolution it draws its
// frame, which FrameSize cannot know.
SIZE FramedSize(HWND window, int width, int height, const RECT& place)
{
    RECT client = place;
    SendMessageW(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    const int frameWidth = (place.right - place.left) - (client.right - client.left);
    const int frameHeight = (place.bottom - place.top) - (client.bottom - client.top);
    return {width + frameWidth, height + frameHeight};
}

} // namespace

void FormPeer::LayOut(double newDpi, const RECT* frame)
{
    dpi = newDpi;
    const double scale = form->scale_ = ScaleForResolution(fontPixelHeight, dpi);
    HFONT oldFont = font, oldBoldFont = boldFont;
    font = MakeFont(fontFamily, fontPixelHeight, fontBold, scale);
    boldFont = MakeFont(fontFamily, fontPixelHeight, true, scale);
    // The client area is what the layout needs, and the window is moved once to give it: a
    // second move to mend the first raced the window manager's answer to the first under Wine,
    // which then put the first size back. Where Windows suggests a rectangle (a new
    // resolution), the window goes to its place, and to its size when the frame is drawn at the
    // resolution it was worked out for; Wine draws every frame at the system's.
    RECT place;
    if (frame != nullptr) place = *frame;
    else GetWindowRect(window, &place);
    const SIZE size = FramedSize(window, Scaled(clientWidth, scale), Scaled(clientHeight, scale), place);
    SetWindowPos(window, nullptr, place.left, place.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    for (const Placed& control : placed) {
        if (DrawnShape* shape = control.shape) {
            shape->bounds = ScaledRect(control.design, scale);
            shape->pen = std::max(1, Scaled(control.penWidth, scale));
            continue;
        }
        SetWindowPos(control.window, nullptr, Scaled(control.design.Left, scale), Scaled(control.design.Top, scale),
                     Scaled(control.design.Width, scale), Scaled(control.design.Height, scale),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(control.bold ? boldFont : font), TRUE);
    }
    DeleteObject(oldFont);
    DeleteObject(oldBoldFont);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

TForm::~TForm() = default;

void TForm::Show()
{
    ShowWindow(ApplicationWindow(), SW_SHOWNOACTIVATE);
    ShowWindow(peer_->window, SW_SHOWNORMAL);
    SetForegroundWindow(peer_->window);
    if (peer_->focus != nullptr) SetFocus(peer_->focus);
}

void TForm::Announce(const std::string& text)
{
    peer_->announcer->Say(Wide(text));
}

TEdit* TForm::AddEdit(std::string_view name, TBounds bounds, std::string_view text, std::string_view accessibleName)
{
    HWND edit = MakeChild(*peer_, L"EDIT", Wide(text), WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, bounds, scale_,
                          peer_->font);
    NameForScreenReaders(edit, Wide(accessibleName));
    // No limit of the control's own: it would cut a long paste silently. The box refuses one
    // whole instead (edit.cpp).
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    peer_->placed.push_back({edit, nullptr, bounds, 0, false});
    return Keep(std::make_unique<TEdit>(std::string(name), std::make_unique<ControlPeer>(edit)));
}

TShape* TForm::AddShape(std::string_view name, TBounds bounds, int penWidth)
{
    DrawnShape& shape = peer_->shapes.emplace_back(DrawnShape{ScaledRect(bounds, scale_), std::max(1, Scaled(penWidth, scale_))});
    peer_->placed.push_back({nullptr, &shape, bounds, std::max(1, penWidth), false});
    InvalidateRect(peer_->window, &shape.bounds, TRUE);
    return Keep(std::make_unique<TShape>(std::string(name), std::make_unique<ControlPeer>(peer_->window, shape)));
}

TButton* TForm::AddButton(std::string_view name, TBounds bounds, std::string_view caption, bool bold,
                          std::string_view accessibleName, std::string_view accessibleDescription)
{
    HWND button = MakeChild(*peer_, L"BUTTON", Wide(caption), WS_TABSTOP | BS_PUSHBUTTON, 0, bounds, scale_,
                            bold ? peer_->boldFont : peer_->font);
    if (!accessibleName.empty()) NameForScreenReaders(button, Wide(accessibleName), Wide(accessibleDescription));
    peer_->placed.push_back({button, nullptr, bounds, 0, bold});
    return Keep(std::make_unique<TButton>(std::string(name), std::make_unique<ControlPeer>(button)));
}

void TForm::SetTabOrder(const std::vector<TControl*>& order)
{
    // The dialog manager goes through the tab stops in their stacking order. Controls made in
    // tab order are in it already (each new child goes to the bottom): restacking them would
    // cost a trip to the window system for each at start, for nothing.
    if (!StackedInOrder(order)) {
        HWND previous = HWND_TOP;
        for (TControl* control : order) {
            SetWindowPos(control->Peer().window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            previous = control->Peer().window;
        }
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
