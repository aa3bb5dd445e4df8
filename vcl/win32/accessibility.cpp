#include "accessibility.h"

#include "newer_windows.h"

#include <commctrl.h>
#include <oleacc.h>

#include <map>
#include <utility>

namespace {

// The interfaces' and properties' identifiers, spelled out like kIAccessible.
const GUID kIUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kIDispatch = {0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kIEnumVARIANT = {0x00020404, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kIOleWindow = {0x00000114, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kAccPropServicesClass = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
const GUID kIAccPropServices = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
const GUID kNameProperty = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
const GUID kDescriptionProperty = {0x4d48dfe4, 0xbd3f, 0x491f, {0xa6, 0x48, 0x49, 0x2d, 0x6f, 0x20, 0xc5, 0x88}};
const GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
const LONG kPolite = 1;                      // LiveSetting
const int kNotificationKindOther = 4;        // NotificationKind_Other
const int kNotificationMostRecent = 3;       // NotificationProcessing_MostRecent

// What the program says of a control, and whether the annotation took.
struct Names {
    std::wstring name;
    std::wstring description;
    bool live = false;
    enum class Annotation { NotTried, Taken, Unsupported } annotation = Annotation::NotTried;
};

std::map<HWND, Names>& Named()
{
    static std::map<HWND, Names> named;
    return named;
}

// COM, the accessibility library and BSTRs, loaded when a screen reader first asks.
struct Com {
    HRESULT(WINAPI* initialize)(void*, DWORD) = SystemFunction<decltype(initialize)>(L"ole32.dll", "CoInitializeEx");
    HRESULT(WINAPI* create)(REFCLSID, IUnknown*, DWORD, REFIID, void**) =
        SystemFunction<decltype(create)>(L"ole32.dll", "CoCreateInstance");
    HRESULT(WINAPI* standardObject)(HWND, LONG, REFIID, void**) =
        SystemFunction<decltype(standardObject)>(L"oleacc.dll", "CreateStdAccessibleObject");
    LRESULT(WINAPI* result)(REFIID, WPARAM, IUnknown*) = SystemFunction<decltype(result)>(L"oleacc.dll", "LresultFromObject");
    BSTR(WINAPI* allocString)(const OLECHAR*) = SystemFunction<decltype(allocString)>(L"oleaut32.dll", "SysAllocString");
    void(WINAPI* freeString)(BSTR) = SystemFunction<decltype(freeString)>(L"oleaut32.dll", "SysFreeString");
    IAccPropServices* annotation = nullptr;

    Com()
    {
        if (initialize == nullptr || create == nullptr) return;
        initialize(nullptr, COINIT_APARTMENTTHREADED); // kept for the program's life
        create(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices, reinterpret_cast<void**>(&annotation));
    }
};

Com& LoadedCom()
{
    static Com com;
    return com;
}

// Windows' standard accessible object for a control, with the program's name and description.
class NamedAccessible final : public IAccessible {
public:
    NamedAccessible(IAccessible* standard, HWND window) : standard_(standard), window_(window) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        if (IsEqualGUID(id, kIUnknown) || IsEqualGUID(id, kIDispatch) || IsEqualGUID(id, kIAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The children and the window are the standard object's. Nothing else is: above all not
        // its own marshalling, which would hand a client the standard object without the names.
        if (IsEqualGUID(id, kIEnumVARIANT) || IsEqualGUID(id, kIOleWindow)) return standard_->QueryInterface(id, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            standard_->Release();
            delete this;
        }
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* wrong) override
    {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, wrong);
    }

    // IAccessible: the name and description are the program's; everything else is Windows'.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        return Said(child, &Names::name, name) ? S_OK : standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return Said(child, &Names::description, description) ? S_OK : standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return standard_->get_accValue(child, value); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override { return standard_->get_accRole(child, role); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return standard_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return standard_->get_accSelection(children); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override { return standard_->accHitTest(x, y, child); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override { return standard_->put_accValue(child, value); }

private:
    // The program's text for the control itself, if it has one.
    bool Said(VARIANT child, std::wstring Names::*field, BSTR* out) const
    {
        if (out == nullptr || child.vt != VT_I4 || child.lVal != CHILDID_SELF) return false;
        const auto named = Named().find(window_);
        if (named == Named().end() || (named->second.*field).empty() || LoadedCom().allocString == nullptr) return false;
        *out = LoadedCom().allocString((named->second.*field).c_str());
        return *out != nullptr;
    }

    IAccessible* standard_;
    HWND window_;
    LONG references_ = 1;
};

// Gives the names to Windows' annotation, once; false where the system has none.
bool Annotate(HWND window, Names& names)
{
    if (names.annotation == Names::Annotation::NotTried) {
        IAccPropServices* annotation = LoadedCom().annotation;
        bool taken = annotation != nullptr &&
                     SUCCEEDED(annotation->SetHwndPropStr(window, DWORD(OBJID_CLIENT), CHILDID_SELF, kNameProperty,
                                                          names.name.c_str()));
        if (taken && !names.description.empty())
            taken = SUCCEEDED(annotation->SetHwndPropStr(window, DWORD(OBJID_CLIENT), CHILDID_SELF, kDescriptionProperty,
                                                         names.description.c_str()));
        if (taken && names.live) {
            VARIANT polite;
            polite.vt = VT_I4;
            polite.lVal = kPolite;
            taken = SUCCEEDED(annotation->SetHwndProp(window, DWORD(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, polite));
        }
        names.annotation = taken ? Names::Annotation::Taken : Names::Annotation::Unsupported;
    }
    return names.annotation == Names::Annotation::Taken;
}

LRESULT CALLBACK AnswerScreenReaders(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_GETOBJECT && DWORD(lParam) == DWORD(OBJID_CLIENT)) {
        const auto named = Named().find(window);
        if (named != Named().end() && !Annotate(window, named->second)) {
            Com& com = LoadedCom();
            IAccessible* standard = nullptr;
            if (com.standardObject != nullptr && com.result != nullptr &&
                SUCCEEDED(com.standardObject(window, OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&standard)))) {
                auto* answer = new NamedAccessible(standard, window);
                const LRESULT result = com.result(kIAccessible, wParam, static_cast<IAccessible*>(answer));
                answer->Release();
                return result;
            }
        }
    } else if (message == WM_NCDESTROY) {
        Named().erase(window);
        RemoveWindowSubclass(window, AnswerScreenReaders, 0);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

void NameForScreenReaders(HWND control, std::wstring name, std::wstring description)
{
    Names& names = Named()[control];
    names.name = std::move(name);
    names.description = std::move(description);
    SetWindowSubclass(control, AnswerScreenReaders, 0, 0);
}

LiveRegion::LiveRegion(HWND form)
    : form_(form), region_(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 1, 1, form, nullptr,
                                           GetModuleHandleW(nullptr), nullptr))
{
    // A point of nothing in the corner: seen by nobody, heard by all.
    NameForScreenReaders(region_, L"");
    Named()[region_].live = true;
}

void LiveRegion::Say(const std::wstring& text)
{
    if (text == last_ || region_ == nullptr) return;
    last_ = text;
    SetWindowTextW(region_, text.c_str());
    Names& names = Named()[region_];
    names.name = text;
    if (names.annotation == Names::Annotation::Taken && LoadedCom().annotation != nullptr)
        LoadedCom().annotation->SetHwndPropStr(region_, DWORD(OBJID_CLIENT), CHILDID_SELF, kNameProperty, text.c_str());
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, region_, OBJID_CLIENT, CHILDID_SELF);

    // Windows 10 1709 and later: a UI Automation notification too, when a client listens.
    using ListeningFunction = BOOL(WINAPI*)();
    using HostFunction = HRESULT(WINAPI*)(HWND, IUnknown**);
    using NotifyFunction = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);
    static const auto listening = SystemFunction<ListeningFunction>(L"uiautomationcore.dll", "UiaClientsAreListening");
    static const auto host = SystemFunction<HostFunction>(L"uiautomationcore.dll", "UiaHostProviderFromHwnd");
    static const auto notify = NewerWindowsFunction<NotifyFunction>(L"uiautomationcore.dll", "UiaRaiseNotificationEvent");
    if (listening == nullptr || host == nullptr || notify == nullptr || !listening()) return;
    Com& com = LoadedCom();
    IUnknown* provider = nullptr;
    if (com.allocString == nullptr || FAILED(host(form_, &provider)) || provider == nullptr) return;
    BSTR spoken = com.allocString(text.c_str());
    BSTR activity = com.allocString(L"Kvotla.Result");
    notify(provider, kNotificationKindOther, kNotificationMostRecent, spoken, activity);
    com.freeString(spoken);
    com.freeString(activity);
    provider->Release();
}
