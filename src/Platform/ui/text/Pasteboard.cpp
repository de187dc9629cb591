/*
 * Reads and writes text through Qt's application clipboard and keeps no copy; without a clipboard,
 * reading gives an empty string and writing does nothing.
 */
#include "Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui
{

Pasteboard &Pasteboard::general()
{
    static Pasteboard pasteboard;
    return pasteboard;
}

QString Pasteboard::string() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void Pasteboard::setString(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace ui
