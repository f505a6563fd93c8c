#pragma once

#include <QString>

// An amount in dirhams as every screen shows it, whatever the language: "MAD1,234.50",
// "-MAD3.00". The currency code, never a localized symbol, comes first.
QString formatPrice(double amount);
// The amount as a customer reading `languageCode` writes it: Spanish, French and Arabic by their
// own conventions (Arabic as in Morocco, whose currency this is: Latin digits and its own sign),
// every other language as formatPrice does.
QString formatPrice(double amount, const QString &languageCode);
