#include "deferred_translator.h"

#include <cstring>

DeferredTranslator::DeferredTranslator(QString file, const QLocale& language)
    : file_(std::move(file)),
      layoutDirection_(language.textDirection() == Qt::RightToLeft ? QStringLiteral("RTL") : QStringLiteral("LTR"))
{
}

QString DeferredTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                      int n) const
{
    // Qt asks this as soon as a translator is installed; the language answers it as the file
    // would, and nothing is read yet.
    if (context != nullptr && sourceText != nullptr && std::strcmp(context, "QGuiApplication") == 0 &&
        std::strcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0)
        return layoutDirection_;
    // Qt may ask from any thread; the file is read once, by whichever asks first.
    std::call_once(read_, [this] { (void)translations_.load(file_); });
    return translations_.translate(context, sourceText, disambiguation, n);
}
