// What stands behind the layer's objects on Qt. Internal to the Qt backend.
#pragma once

#include "vcl/control.h"

#include "deferred_translator.h"

#include <QApplication>
#include <QString>

#include <memory>

class Announcer;
class FormWindow;
class QWidget;

// A control's widget; the form's window owns it.
class ControlPeer {
public:
    explicit ControlPeer(QWidget* widget) : widget(widget) {}
    QWidget* const widget;
};

class FormPeer {
public:
    std::unique_ptr<FormWindow> window;
    Announcer* announcer = nullptr; // owned by the window
    QString fontFamily;
    int fontPixelHeight = 0;
};

class ApplicationPeer {
public:
    std::unique_ptr<QApplication> ownApplication; // none when a test made its own
    std::unique_ptr<DeferredTranslator> translator;
};
