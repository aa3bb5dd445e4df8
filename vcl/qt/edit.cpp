#include "vcl/edit.h"

#include "handler_boundary.h"
#include "peers.h"

#include <QLineEdit>

namespace {
QLineEdit* LineEdit(const TEdit& edit)
{
    return static_cast<QLineEdit*>(edit.Peer().widget); // the form makes every edit's widget a QLineEdit
}
} // namespace

TEdit::TEdit(std::string name, std::unique_ptr<ControlPeer> peer) : TControl(std::move(name), std::move(peer))
{
    QLineEdit* edit = LineEdit(*this);
    // textChanged is emitted for typing and for setText alike, and a direct connection makes
    // the handler run inside the change. Qt also emits it when an edit puts back the very
    // text that was there (a selection typed over with itself); that is no change here.
    // The text is recorded before the handler runs, so changes the handler makes compare
    // against the right one.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this, notified = edit->text()](const QString& text) mutable {
        if (text == notified) return;
        notified = text;
        if (OnChange) InvokeHandler([this] { OnChange(this); });
    });
}

// Qt's line edit stays quick at any length (a 40,000-character paste is one of the tests).
size_t TEdit::LongestText()
{
    return 0;
}

std::string TEdit::Text() const
{
    return LineEdit(*this)->text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    const QString newText = QString::fromStdString(text);
    if (newText == LineEdit(*this)->text()) return;
    LineEdit(*this)->setText(newText);
}
