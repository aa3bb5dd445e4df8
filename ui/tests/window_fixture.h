// Test support for the Qt-only tests of the main window: a fresh frm for each test, shown on
// the offscreen platform, with a watcher that reads and closes every message box. The
// window's behaviour on every platform is tested in behaviour_test.cpp.
#pragma once

#include "ui/Unit1.h"
#include "vcl/testing.h"
#include "vcl/testing_qt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <memory>

class WindowFixture {
public:
    // Makes the window and waits until it is active, with the focus where it starts.
    void Open();
    // Closes the window; fails the test if any box was shown that nobody took.
    void Close();

    QWidget* Window() const { return NativeWindow(*window); }
    QLineEdit* Edit(const TEdit* edit) const { return NativeEdit(*edit); }
    QPushButton* Button() const { return NativeButton(*window->Button1); }
    // A control's widget by the control's name, or nullptr.
    QWidget* Control(const char* name) const;
    QLineEdit* Edit(const char* name) const;

    // Replaces a box's whole text in one change, as pasting over a selection does.
    void Paste(const char* name, const QString& text) const;
    // "3/4" for a fraction, "3" for a whole number.
    QString Result() const;
    // "6/8": the two inputs.
    QString Inputs() const;

    // What each box showed since the last call, as "Kvotla | info | text".
    QStringList TakeSummaries() const;

    std::unique_ptr<Tfrm> window;
    std::unique_ptr<vcltest::BoxWatcher> boxes;
};

// Once per test program: the application title, and the trap for exceptions in Qt's loop.
void PrepareApplication();
