// What tests of the Qt backend alone may reach: the widgets behind the layer's objects, for
// what only Qt can tell (painting, accessibility, window states). Tests of behaviour use
// vcl/testing.h instead, which both backends implement.
#pragma once

#include "vcl/button.h"
#include "vcl/edit.h"
#include "vcl/form.h"
#include "vcl/testing.h"

#include <QStringList>

class QLineEdit;
class QPushButton;
class QWidget;

QWidget* NativeWindow(const TForm& form);
QWidget* NativeWidget(const TControl& control);
QLineEdit* NativeEdit(const TEdit& edit);
QPushButton* NativeButton(const TButton& button);
// The invisible widget that speaks announcements to a screen reader.
QWidget* NativeAnnouncer(const TForm& form);

// What each box showed since the last call, as "Kvotla | info | text", for QtTest's
// comparisons.
QStringList SummariesOf(vcltest::BoxWatcher& boxes);

// Makes the test process abort if Qt reports an exception thrown through its event loop,
// and drops the offscreen platform's one known, harmless complaint about size hints.
void InstallTestMessageHandler();
