/*
 * Shows UTF-8 text under the application's title, returning once the box closes.
 */
#include "vcl/dialogs.h"

#include "vcl/application.h"
#include "message_box.h"

void ShowMessage(const std::string& text)
{
    RunMessageBox(QString::fromStdString(Application->Title()), QString::fromStdString(text), QMessageBox::NoIcon);
}
