// Test support for the main window: a fresh frm for each test, shown on the offscreen
// platform, with a watcher that reads and closes every message box.
#pragma once

#include "box_watcher.h"
#include "ui/Unit1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>

class WindowFixture {
public:
    // Makes the window and waits until it is active, with the focus where it starts.
    void Open();
    // Closes the window; fails the test if any box was shown that nobody took.
    void Close();

    QLineEdit* Edit(const char* name) const;
    QPushButton* Button() const;
    QWidget* Control(const char* name) const;

    // Replaces a box's whole text in one change, as pasting over a selection does.
    void Paste(const char* name, const QString& text) const;

    // "3/4" for a fraction (with ez2 and lin visible), "3" for a whole number (both hidden),
    // or "inconsistent: ..." when the two result controls disagree.
    QString Result() const;
    // "6/8": the two inputs.
    QString Inputs() const;

    std::unique_ptr<Tfrm> window;
    std::unique_ptr<BoxWatcher> boxes;
};

// Once per test program: the application title, and the trap for exceptions in Qt's loop.
void PrepareApplication();
