#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The console's own files (pictures, icons, sounds, animations, fonts), compiled in under
// ":/assets/". A view asks for a file by its path below "assets/". The files the views need are
// checked once at start: a missing one is a warning then, and the view that asks for it gets an
// empty address and shows its text instead of an invisible control.
class AssetCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QUrl url(const QString &relativePath);
    Q_INVOKABLE static bool exists(const QString &relativePath);

    // Every file a view names, below "assets/".
    static const QStringList &required();
    // Warns once for each of `paths` that is not compiled in; answers the missing ones.
    static QStringList warnMissing(const QStringList &paths = required());
};
