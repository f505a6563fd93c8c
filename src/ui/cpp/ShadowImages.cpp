/*
 * Turns an image id into a blurred rounded rectangle that can be stretched from its middle.
 * requestImage splits the id and calls render, which draws the shape as an alpha mask, blurs it as
 * floats and then tints it. Nothing is kept between requests, so each call draws its picture anew.
 */
#include "ShadowImages.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {
// One horizontal pass of a box blur of width 2r+1 over an 8-bit mask, written transposed so a
// second call blurs the other direction.
void boxBlurTransposed(const std::vector<float> &in, std::vector<float> &out, int width, int height, int r)
{
    // This resets out before in is read, so the two must be different vectors.
    out.assign(in.size(), 0.f);
    const float norm = 1.f / float(2 * r + 1);
    for (int y = 0; y < height; ++y) {
        const float *row = &in[size_t(y) * width];
        float sum = 0;
        // The window starts centred on x = 0, and pixels beyond the row count as zero. With r = 1
        // and the row 0, 1, 0, the sum stays 1 and each output is 1/3.
        for (int x = -r; x <= r; ++x)
            sum += (x >= 0 && x < width) ? row[x] : 0.f;
        for (int x = 0; x < width; ++x) {
            out[size_t(x) * height + y] = sum * norm;
            const int add = x + r + 1, drop = x - r;
            // Sliding the window adds one pixel and drops one, so the cost per pixel doesn't grow
            // with r.
            sum += (add < width ? row[add] : 0.f) - (drop >= 0 ? row[drop] : 0.f);
        }
    }
}

// Three box passes in each direction approximate a gaussian of standard deviation sigma.
void gaussianBlur(std::vector<float> &mask, int width, int height, double sigma)
{
    // Three boxes of width w have the variance 3(w² - 1)/12; solving for w and halving gives r.
    // For sigma 10, w is about 20.02 and r is 10.
    const int r = std::max(1, int(std::lround(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) / 2.0)));
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurTransposed(mask, tmp, width, height, r);
        // Width and height swap because tmp is transposed; this second call also turns the mask
        // upright again.
        boxBlurTransposed(tmp, mask, height, width, r);
    }
}
} // namespace

ShadowImages::ShadowImages()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage ShadowImages::render(int radius, int blur, const QColor &color)
{
    const int slice = sliceFor(radius, blur);
    // The extra pixel is the middle that stretches: radius 20 and blur 20 give slices of 60 and a
    // side of 121.
    const int side = 2 * slice + 1;

    QImage shape(side, side, QImage::Format_Alpha8);
    shape.fill(0);
    {
        // The painter's scope ends before the pixels are read, so drawing is finished by then.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(blur, blur, side - 2 * blur, side - 2 * blur), radius, radius);
        painter.fillPath(path, Qt::black);
    }
    std::vector<float> mask(size_t(side) * side);
    for (int y = 0; y < side; ++y) {
        const uchar *line = shape.constScanLine(y);
        for (int x = 0; x < side; ++x)
            mask[size_t(y) * side + x] = line[x] / 255.f;
    }
    // A blur radius is read the way design tools give it: about two standard deviations.
    if (blur > 0)
        gaussianBlur(mask, side, side, blur / 2.0);

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const float coverage = mask[size_t(y) * side + x] * float(color.alphaF());
            // The image format expects colour channels already multiplied by alpha.
            line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), int(std::lround(coverage * 255))));
        }
    }
    return image;
}

QImage ShadowImages::requestImage(const QString &id, QSize *size, const QSize &)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    QImage image;
    // An id without exactly three parts yields a null image and a size of 0 x 0.
    if (parts.size() == 3)
        image = render(parts[0].toInt(), parts[1].toInt(), QColor(QLatin1Char('#') + parts[2]));
    if (size)
        *size = image.size();
    return image;
}
