#include "vcl/dialogs.h"

#include "vcl/message_box.h"

void ShowMessage(const std::string& text)
{
    RunMessageBox(QString::fromStdString(text), QMessageBox::NoIcon);
}
