#pragma once

#include "FuzzTarget.h"

#include "records/Json.h"

// A record decoded from outside text. Refusing it with DecodeError is the one expected failure;
// any other exception escapes and counts as a crash. What was accepted must survive our own
// writing: written and read back it is the same record, written again the same text, and equal
// records hash alike (they are kept in hashed sets and compared on every reload).
template<class R>
void checkRecordRoundTrip(const QString &text)
{
    R first;
    try {
        first = R::fromJson(text);
    } catch (const DecodeError &) {
        return;
    }
    const QString written = first.toJson();
    const R again = R::fromJson(written);
    FUZZ_CHECK(again == first);
    FUZZ_CHECK(again.toJson() == written);
    FUZZ_CHECK(qHash(again, 0) == qHash(first, 0));
}
