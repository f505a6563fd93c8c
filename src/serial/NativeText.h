#pragma once

#include <QByteArray>
#include <QString>

// Text as the native library takes it: UTF-8 in a new zero-filled block with a terminating 0.
// The caller releases it with free().
char *stringToNativeInt8(const QString &text);

// Copies the bytes into buffer, which must hold one more byte, ends them with 0 and returns buffer.
char *int8ListToPointerInt8(const QByteArray &bytes, char *buffer);
