#include "vcl/edit.h"

#include "vcl/handler_boundary.h"

#include <QLineEdit>

TEdit::TEdit(QLineEdit* widget) : TControl(widget), edit_(widget)
{
    // textChanged is emitted for typing and for setText alike, and only when the text
    // really differs; a direct connection makes the handler run inside the change.
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this] {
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
