#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>
#include <QString>

// Soft shadows, drawn once per shape and colour and then only stretched: a nine-slice picture
// of a rounded rectangle blurred by a gaussian of the given blur radius. A view shows it with a
// BorderImage (see Shadow.qml), so a box of any size, even while it animates, costs one
// texture and no shader pass per frame.
//
// Image ids: "<corner radius>/<blur radius>/<colour as aarrggbb or rrggbb>", e.g. "20/20/14adadad".
class ShadowImages : public QQuickImageProvider
{
public:
    static constexpr const char *kProviderName = "shadow";

    ShadowImages();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The width of each corner slice: the blur outside the edge, the corner and the blur inside.
    static int sliceFor(int radius, int blur) { return radius + 2 * blur; }
    // The picture itself; the shape's edge lies `blur` pixels in from each side.
    static QImage render(int radius, int blur, const QColor &color);
};
