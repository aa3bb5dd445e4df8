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
    Application->SetDesktopEntry("org.kvotla.Kvotla");
    Application->SetIcon(":/org.kvotla.Kvotla.svg");
    Application->CreateForm(frm);
    Application->Run();
    return 0;
}
