#include "NativeText.h"

#include <cstdlib>
#include <cstring>
#include <new>

char *stringToNativeInt8(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    auto *block = static_cast<char *>(std::calloc(size_t(utf8.size()) + 1, 1));
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, utf8.constData(), size_t(utf8.size()));
    return block;
}

char *int8ListToPointerInt8(const QByteArray &bytes, char *buffer)
{
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    buffer[bytes.size()] = 0;
    return buffer;
}
