#include "QrCodeItem.h"

#include <QPainter>
#include <QQuickWindow>

#include <qrencode.h>

#include <cmath>
#include <memory>

QrMatrix QrMatrix::encode(const QString &text)
{
    QrMatrix matrix;
    if (text.isEmpty())
        return matrix;
    const QByteArray bytes = text.toUtf8();
    // 8-bit mode: the address is sent as typed, letter case included.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return matrix;
    matrix.size = code->width;
    matrix.dark.resize(matrix.size * matrix.size);
    for (int i = 0; i < matrix.dark.size(); ++i)
        matrix.dark[i] = code->data[i] & 1; // the lowest bit of each byte: dark module
    return matrix;
}

QrCodeItem::QrCodeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    setFillColor(Qt::white);
    // Painted at the window's pixel density, not scaled afterwards.
    setTextureSize(QSize());
}

void QrCodeItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_matrix = QrMatrix::encode(text);
    emit textChanged();
    update();
}

void QrCodeItem::setDarkColor(const QColor &color)
{
    if (color == m_darkColor)
        return;
    m_darkColor = color;
    emit darkColorChanged();
    update();
}

void QrCodeItem::paint(QPainter *painter)
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int side = int(std::floor(std::min(width(), height()) * dpr));
    const int span = m_matrix.size + 2 * kQuietZone;
    const int pixels = m_matrix.size > 0 ? side / span : 0;
    if (pixels != m_modulePixels) {
        m_modulePixels = pixels;
        emit modulePixelsChanged();
    }
    if (pixels == 0)
        return;
    // Work in device pixels from here: whole-pixel modules, the code centred on a whole pixel.
    painter->save();
    painter->scale(1 / dpr, 1 / dpr);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const int codePixels = m_matrix.size * pixels;
    const int left = (int(std::floor(width() * dpr)) - codePixels) / 2;
    const int top = (int(std::floor(height() * dpr)) - codePixels) / 2;
    for (int y = 0; y < m_matrix.size; ++y) {
        // Runs of dark modules in a row as one rectangle: fewer calls, no seams between them.
        int x = 0;
        while (x < m_matrix.size) {
            if (!m_matrix.isDark(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < m_matrix.size && m_matrix.isDark(end, y))
                ++end;
            painter->fillRect(left + x * pixels, top + y * pixels, (end - x) * pixels, pixels, m_darkColor);
            x = end;
        }
    }
    painter->restore();
}
