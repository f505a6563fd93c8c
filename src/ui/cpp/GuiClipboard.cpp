/*
 * Puts plain text on the system clipboard through Qt's application object.
 */
#include "GuiClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void GuiClipboard::setText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
