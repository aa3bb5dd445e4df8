#include "vcl/edit.h"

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
    // textChanged is emitted for typing and for setText alike (also when an edit puts back the
    // very text that was there), and a direct connection makes the handler run inside the change.
    told_ = Text();
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { TextReported(); });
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

void TEdit::PutText(const std::string& text)
{
    LineEdit(*this)->setText(QString::fromStdString(text));
}
