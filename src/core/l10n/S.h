#pragma once

#include <QString>

// Message accessor: one operation per catalogue key.
class S
{
public:
    static S &current()
    {
        static S s;
        return s;
    }
    QString textCopied() const { return QStringLiteral("Text Copied to Clipboard"); }
};
