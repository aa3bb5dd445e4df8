// The Qt widgets behind the controls. Internal to the layer: only vcl's own sources and
// tests include this file.
#pragma once

#include "vcl/classes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// A line edit that takes texts of any length (no limit of its own) and keeps its undo
// history bounded: each edit keeps the text it replaced, so repeated pastes of a long text
// would otherwise hold every copy. Its focus is QLineEdit's: the whole text is selected when
// it is entered by Tab or Shift+Tab, and the caret and selection stay as they were when the
// window goes to the back and comes to the front again.
class EditWidget : public QLineEdit {
public:
    EditWidget(const QString& text, QWidget* parent);

private:
    void CountHistory(const QString& text);
    void ForgetHistory();

    qsizetype historyCharacters_ = 0;
    qsizetype lastLength_ = 0;
    bool forgetPending_ = false;
};

// Paints a black rectangle outline of penWidth pixels inside its bounds, filled white.
class ShapeWidget : public QWidget {
public:
    ShapeWidget(int penWidth, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override; // a new palette: drawn again in its colours

private:
    int penWidth_;
};

// Reports each key press (not its auto-repeats) to keyDown before the button sees it, keeps
// Space away from the button, and lets Enter press it (see TButton).
class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;
    std::function<void(uint16_t& key, TShiftState shift)> keyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// The top-level window of a form: it keeps its designed size, whatever the window system or
// another program asks of it.
//  - X11 and others: a fixed size (which the form offers the window manager without the
//    resize function), put back if a resize request gets through anyway.
//  - Wayland: Qt's own title bar draws a maximise button whatever the flags, and with a
//    maximum size set, Qt acknowledges the compositor's maximised state and then cannot
//    fill it, which ends the connection. So there the window has a minimum size only,
//    takes the maximised state, shows its content at the designed size in the corner for
//    one frame, and goes back to its normal state.
class FormWindow : public QWidget {
public:
    FormWindow();
    void SetDesignedSize(QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool wayland_;
    QSize designed_;
    bool backToNormal_ = false;
};
