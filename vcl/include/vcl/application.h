// TApplication: the program's application object, reached through the global Application.
//
//   Application->Initialize();            // the platform's side, unless it exists already
//   Application->SetTitle("Kvotla");      // task bar name and every message box's caption
//   Application->CreateForm(frm);         // the first form created is the main form
//   Application->Run();                   // until the main form closes; then frees the forms
//
// HandleException is the general error report: a modal box with an error icon, captioned
// with the title, holding the message with "." appended when its last character sorts
// after "."; the event loop then carries on.
//
// Three backends implement it: Qt 6 Widgets (Linux), the Win32 API (Windows) and the DOM (a
// browser, WebAssembly).
#pragma once

#include "vcl/form.h"

#include <memory>
#include <string>
#include <vector>

// The platform's side of the application; each backend defines it.
class ApplicationPeer;

class TApplication {
public:
    TApplication();
    ~TApplication();

    void Initialize();

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    // The language of the toolkit's own texts (an edit box's context menu), whatever the
    // user's locale: "ru" for Russian.
    void SetToolkitLanguage(const std::string& language);
    // The desktop entry's id (without ".desktop"), by which the desktop groups the window.
    void SetDesktopEntry(const std::string& id);
    // Every window's icon: the images compiled into the program under a folder (":/icons"),
    // one for each size; the desktop picks the size it shows. On Windows the program's own
    // icon resource is used instead.
    void SetIcon(const std::string& folder);

    template <class Form>
    void CreateForm(Form*& reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        AddForm(std::move(form));
    }
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    void Run();

    void HandleException(const std::string& message);

    ApplicationPeer& Peer() const { return *peer_; }

private:
    void AddForm(std::unique_ptr<TForm> form);

    std::string title_;
    std::unique_ptr<ApplicationPeer> peer_;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* const Application;

// Why no window can be opened here (no display is named at all), or an empty text when one
// may be. A display that is named but cannot be opened is reported by Initialize, in one
// line, and ends the program.
std::string MissingDisplayReason();
