#include "ui/startup.h"

#include "ui/Unit1.h"
#include "vcl/application.h"

void StartKvotla()
{
    Application->Initialize();
    Application->SetTitle(kKvotlaTitle);
    Application->SetToolkitLanguage("ru");
    Application->SetDesktopEntry(KVOTLA_APP_ID);
    Application->SetIcon(":/icons");
    Application->CreateForm(frm);
}
