#pragma once

#include <QByteArray>

// JSON text written with single quotes, as tests write it: qq("{'a':1}") is {"a":1}.
// (moc misreads raw string literals that hold braces or backslashes.)
inline QByteArray qq(const char *text)
{
    QByteArray bytes(text);
    bytes.replace('\'', '"');
    return bytes;
}
