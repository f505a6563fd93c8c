#pragma once

#include "http/HttpError.h"

// An answer as the client hands it over: the body decoded as JSON when its content type
// declares JSON and it parses, otherwise the body as a JSON text value.
HttpResponse decodeHttpResponse(int status, QByteArray contentType, QByteArray raw);
