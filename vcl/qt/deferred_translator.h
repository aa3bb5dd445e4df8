// Qt's own texts (an edit box's context menu, say) in another language, read from Qt's
// translation file only when Qt first asks for one of them. None of the window's texts are
// Qt's, so the file is not read before the window shows, and not at all in a run that never
// opens a menu.
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <mutex>

class DeferredTranslator final : public QTranslator {
public:
    // file: Qt's translation file for language, which exists; it is read on the first
    // translate() that needs it.
    DeferredTranslator(QString file, const QLocale& language);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    // Never empty to Qt, which would otherwise not ask it before the file is read.
    bool isEmpty() const override { return false; }

private:
    QString file_;
    QString layoutDirection_; // "LTR" or "RTL", as the file says it
    mutable std::once_flag read_;
    mutable QTranslator translations_;
};
