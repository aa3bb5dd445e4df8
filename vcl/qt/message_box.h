// The modal box behind ShowMessage and the general error report. Internal to the layer.
#pragma once

#include <QMessageBox>

// Shows text (plain, never markup) in an application-modal box with one OK button that
// Enter and Escape both press, with the caption given (the application's title, which the
// callers know), centred on the screen; returns when it is closed. "\r\n" and a lone "\r"
// start a new line.
void RunMessageBox(const QString& caption, const QString& text, QMessageBox::Icon icon);
