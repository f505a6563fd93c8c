#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The console's own files (pictures, icons, sounds, animations, fonts), compiled in under
// ":/assets/". A view asks for a file by its path below "assets/"; a file that is not there
// gives an empty address, so the view shows nothing instead of failing to load.
class AssetCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QUrl url(const QString &relativePath);
    static bool exists(const QString &relativePath);
};
