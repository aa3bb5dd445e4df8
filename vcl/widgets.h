// The Qt widgets behind the controls. Internal to the layer: only vcl's own sources and
// tests include this file.
#pragma once

#include "vcl/classes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// Selects its whole text whenever it gains the focus other than by the mouse. Takes texts
// of any length (no limit of its own), and keeps its undo history bounded: each edit keeps
// the text it replaced, so repeated pastes of a long text would otherwise hold every copy.
class EditWidget : public QLineEdit {
public:
    EditWidget(const QString& text, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;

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

private:
    int penWidth_;
};

// Reports each key press (not its auto-repeats) to keyDown before the button sees it, and
// keeps Space away from the button (see TButton).
class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;
    std::function<void(uint16_t& key, TShiftState shift)> keyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
