#pragma once

#include <QString>

// An amount in dirhams as every screen shows it, whatever the language: "MAD1,234.50",
// "-MAD3.00". The currency code, never a localized symbol, comes first.
QString formatPrice(double amount);
