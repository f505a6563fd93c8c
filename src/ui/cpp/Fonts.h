#pragma once

#include <QString>

// Montserrat has no Arabic letters. The bundled Noto Sans Arabic is made the first fallback of
// Montserrat and of the application's default family, so every text, a mode name typed by an
// operator included, shows its Arabic letters in it instead of in whatever the system has.
// Call once before the first text is laid out (fallbacks are cached per family).
void installArabicFallback();
