#include "vcl/application.h"

#include "dom.h"
#include "message_box.h"
#include "peers.h"
#include "report_text.h"

// The page is there before the program starts.
void TApplication::Initialize() {}

void TApplication::SetTitle(const std::string& title)
{
    title_ = title;
    // What the browser and the system call the page's application (an installed app's name
    // comes from its manifest, made with the same name).
    vclweb_set_application_name(title.c_str());
}

// The browser's own texts (an edit box's menu) are in the browser's language.
void TApplication::SetToolkitLanguage(const std::string&) {}

// The page's manifest names the app; there is no desktop entry.
void TApplication::SetDesktopEntry(const std::string&) {}

// The page's icons are named by the page and its manifest.
void TApplication::SetIcon(const std::string&) {}

void DispatchWaitingEvents()
{
    enum Kind { Changed = 1, Clicked = 2, KeyDown = 3 };
    int event[4];
    while (vclweb_next_event(event) != 0) {
        ControlPeer* peer = PeerOf(event[1]);
        if (peer == nullptr) continue;
        switch (event[0]) {
        case Changed:
            if (peer->changed) peer->changed();
            break;
        case Clicked:
            if (peer->clicked) peer->clicked();
            break;
        case KeyDown:
            if (peer->keyDown) {
                uint16_t key = uint16_t(event[2]);
                peer->keyDown(key, TShiftState(event[3]));
            }
            break;
        default: break;
        }
    }
}

// A page is closed, never its last window: the loop runs for as long as the page is open.
void TApplication::Run()
{
    TForm* main = MainForm();
    if (main == nullptr) return;
    main->Show();
    for (;;) {
        DispatchWaitingEvents();
        vclweb_wait_event();
    }
}

void TApplication::HandleException(const std::string& message)
{
    RunMessageBox(title_, ErrorReportText(message), true);
}

std::string MissingDisplayReason()
{
    return {}; // the page is the display
}
