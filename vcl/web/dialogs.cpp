#include "vcl/dialogs.h"

#include "vcl/application.h"

#include "message_box.h"

void ShowMessage(const std::string& text)
{
    RunMessageBox(Application->Title(), text, false);
}
