// Kvotla: reduces a common fraction while it is typed.
#include "ui/Unit1.h"
#include "vcl/application.h"

#include <iostream>

int main()
{
    if (const std::string reason = MissingDisplayReason(); !reason.empty()) {
        std::cerr << "kvotla: cannot start: " << reason << ".\n";
        return 1;
    }
    Application->Initialize();
    Application->SetTitle("Kvotla");
    Application->SetDesktopEntry(KVOTLA_APP_ID);
    Application->SetIcon(":/icon.svg");
    Application->CreateForm(frm);
    Application->Run();
    return 0;
}
