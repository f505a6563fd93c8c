#pragma once

#include "records/Json.h"

#include <QString>

// Readers for answers that are not whole records: each throws DecodeError when the answer
// has another shape than the one relied on, so the operation fails like a failed request.
namespace answer {
// The body itself must be a text (an answer declared as JSON may hold a JSON string).
QString text(const Json &body, const char *what);
// The body must be a JSON object whose member `key` is present and a text.
QString textMember(const Json &body, const char *key);
// The body must be a JSON object whose member `key` is present and a boolean.
bool booleanMember(const Json &body, const char *key);
} // namespace answer
