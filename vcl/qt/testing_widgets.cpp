// The widgets behind the layer's objects, for tests of the Qt backend alone (vcl/testing_qt.h).
#include "vcl/testing_qt.h"

#include "accessibility.h"
#include "peers.h"
#include "widgets.h"

#include <QLineEdit>
#include <QPushButton>

QWidget* NativeWindow(const TForm& form)
{
    // A borrowed pointer: it is valid only while the form's peer keeps the window.
    return form.Peer().window.get();
}

QWidget* NativeWidget(const TControl& control)
{
    return control.Peer().widget;
}

QLineEdit* NativeEdit(const TEdit& edit)
{
    return static_cast<QLineEdit*>(edit.Peer().widget);
}

QPushButton* NativeButton(const TButton& button)
{
    // Nothing checks the class at run time, so a button's peer has to hold a QPushButton.
    return static_cast<QPushButton*>(button.Peer().widget);
}

QStringList SummariesOf(vcltest::BoxWatcher& boxes)
{
    QStringList summaries;
    // Keeps the order of the summaries and decodes each from UTF-8.
    for (const std::string& summary : boxes.TakeSummaries()) summaries << QString::fromStdString(summary);
    return summaries;
}

QWidget* NativeAnnouncer(const TForm& form)
{
    return form.Peer().announcer;
}
