#pragma once

class QQmlEngine;

// Keeps the QML engine to the program's own files: the compiled-in views and assets (qrc:), the
// engine's image providers (image:), and the QML modules Qt installed. Any other address a view
// is handed (a picture named by text from outside, a web address, a file elsewhere on the disk)
// is refused, and the engine has no network at all: a kiosk must not fetch what a machine name
// or an order number points it at.
void keepToOwnUrls(QQmlEngine &engine);
