#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QVector>
#include <QtQml/qqmlregistration.h>

// The modules of one QR code: `size` x `size` booleans, row by row, true for dark.
struct QrMatrix
{
    int size = 0;
    QVector<bool> dark;

    bool isDark(int x, int y) const { return dark[y * size + x]; }
    // Encodes UTF-8 text at error-correction level M; an empty matrix when it cannot.
    static QrMatrix encode(const QString &text);
};

// A QR code view. Every module is a whole number of device pixels, so the code stays sharp
// at any size and a camera never sees blurred module edges; the code is centred in the item
// with a quiet zone of four modules at least.
class QrCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor darkColor READ darkColor WRITE setDarkColor NOTIFY darkColorChanged)
    Q_PROPERTY(int modules READ modules NOTIFY textChanged)
    // Device pixels per module as last drawn; 0 when the item is too small for the code.
    Q_PROPERTY(int modulePixels READ modulePixels NOTIFY modulePixelsChanged)

public:
    static constexpr int kQuietZone = 4;

    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor darkColor() const { return m_darkColor; }
    void setDarkColor(const QColor &color);
    int modules() const { return m_matrix.size; }
    int modulePixels() const { return m_modulePixels; }

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void darkColorChanged();
    void modulePixelsChanged();

private:
    QString m_text;
    QColor m_darkColor = Qt::black;
    QrMatrix m_matrix;
    int m_modulePixels = 0;
};
