#pragma once

#include "notify/Notifier.h"

// The system clipboard, as plain text.
class GuiClipboard : public ClipboardWriter
{
public:
    void setText(const QString &text) override;
};
