// What a screen reader reads and hears of the window, on Windows: through oleacc, as one does.
#include "vcl/testing.h"

#include "accessibility.h"
#include "testing_loop.h"
#include "text.h"

#include <oleacc.h>

#include <utility>

namespace vcltest {

namespace {

// What oleacc hands a screen reader for the object, read with the text asked for.
std::string ReadAccessible(IAccessible* object, VARIANT child, HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*))
{
    BSTR text = nullptr;
    std::string read_text;
    if (object != nullptr && (object->*read)(child, &text) == S_OK && text != nullptr) read_text = Utf8(text);
    if (text != nullptr) SysFreeString(text);
    return read_text;
}

std::string ReadControl(const TControl& control, HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*))
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(WindowOf(control), DWORD(OBJID_CLIENT), kIAccessible,
                                          reinterpret_cast<void**>(&object))))
        return {};
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    std::string text = ReadAccessible(object, self, read);
    object->Release();
    return text;
}

} // namespace

std::string AccessibleName(const TControl& control)
{
    return ReadControl(control, &IAccessible::get_accName);
}

std::string AccessibleDescription(const TControl& control)
{
    return ReadControl(control, &IAccessible::get_accDescription);
}

// A WinEvent hook in the program's own process, as a screen reader has in its own: each
// EVENT_OBJECT_LIVEREGIONCHANGED, and the name of the object it names, through oleacc.
class AnnouncementWatcher::Platform {
public:
    Platform()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        current = this;
        hook_ = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, Heard,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~Platform()
    {
        UnhookWinEvent(hook_);
        current = nullptr;
    }

    std::vector<std::string> heard;

private:
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
    {
        if (current == nullptr) return;
        IAccessible* accessible = nullptr;
        VARIANT named;
        VariantInit(&named);
        if (FAILED(AccessibleObjectFromEvent(window, DWORD(object), DWORD(child), &accessible, &named))) {
            current->heard.push_back("(an event whose object cannot be read)");
            return;
        }
        current->heard.push_back(ReadAccessible(accessible, named, &IAccessible::get_accName));
        accessible->Release();
    }

    static Platform* current;
    HWINEVENTHOOK hook_ = nullptr;
};

AnnouncementWatcher::Platform* AnnouncementWatcher::Platform::current = nullptr;

AnnouncementWatcher::AnnouncementWatcher(const TForm&) : platform_(std::make_unique<Platform>()) {}
AnnouncementWatcher::~AnnouncementWatcher() = default;

std::vector<std::string> AnnouncementWatcher::Take()
{
    Pump(); // out-of-context events arrive through the message queue
    return std::exchange(platform_->heard, {});
}
} // namespace vcltest
