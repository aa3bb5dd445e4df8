#include "vcl/edit.h"

#include "vcl/handler_boundary.h"

#include <QLineEdit>

TEdit::TEdit(QLineEdit* widget) : TControl(widget), edit_(widget)
{
    // textChanged is emitted for typing and for setText alike, and a direct connection makes
    // the handler run inside the change. Qt also emits it when an edit puts back the very
    // text that was there (a selection typed over with itself); that is no change here.
    // The text is recorded before the handler runs, so changes the handler makes compare
    // against the right one.
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this, notified = edit_->text()](const QString& text) mutable {
        if (text == notified) return;
        notified = text;
        if (OnChange) InvokeHandler([this] { OnChange(this); });
    });
}

std::string TEdit::Text() const
{
    return edit_->text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    const QString newText = QString::fromStdString(text);
    if (newText == edit_->text()) return;
    edit_->setText(newText);
}
