#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The kiosk has a touch screen and no keyboard: the console brings Qt's own on-screen keyboard,
// unless whoever starts it names another input method (QT_IM_MODULE). Call before the
// application object exists: the input method is chosen once, when it is made.
void preferOwnKeyboard();

// What the window needs to know about the on-screen keyboard: whether it is the console's own
// (another input method draws its own keyboard, and the console's must not be made then), and
// which layout each language of the console types in. The switch key offers those layouts only.
class OwnKeyboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool inUse READ inUse CONSTANT)
    Q_PROPERTY(QStringList layouts READ layouts CONSTANT)
public:
    using QObject::QObject;

    static bool inUse();
    static QStringList layouts();
    // The layout for a language code of the console ("ar" -> "ar_AR"); English for any other.
    Q_INVOKABLE static QString layoutFor(const QString &languageCode);
};

// Gives the keys of the on-screen keyboard what a screen reader and the end-to-end walk need: a
// button role, a name and a press action. Qt's keyboard draws its keys with none of them, and
// makes them anew with each layout (a language, a kind of field, the symbols), so each layout is
// named as it loads. A key that shows a character is named by it; the others (shift, delete,
// space, ...) by `functionNames`, keyed by the kind of key ("ShiftKey", "BackspaceKey", ...).
class KeyboardKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The keyboard item of the InputPanel.
    Q_PROPERTY(QQuickItem *keyboard READ keyboard WRITE setKeyboard NOTIFY keyboardChanged)
    Q_PROPERTY(QVariantMap functionNames READ functionNames WRITE setFunctionNames NOTIFY functionNamesChanged)
    // While true, the bubble that repeats the pressed key above it stays hidden: a code typed
    // under someone's eyes must not be shown larger than the keys.
    Q_PROPERTY(bool previewHidden READ previewHidden WRITE setPreviewHidden NOTIFY previewHiddenChanged)
public:
    using QObject::QObject;

    QQuickItem *keyboard() const { return m_keyboard; }
    void setKeyboard(QQuickItem *keyboard);
    QVariantMap functionNames() const { return m_functionNames; }
    void setFunctionNames(const QVariantMap &names);
    bool previewHidden() const { return m_previewHidden; }
    void setPreviewHidden(bool hidden);

    // The keys of the layout shown now, in layout order.
    QList<QQuickItem *> keys() const;
    // The kind of a key, as the keyboard's QML type names it ("ShiftKey", "Key").
    static QString kind(const QQuickItem *key);

signals:
    void keyboardChanged();
    void functionNamesChanged();
    void previewHiddenChanged();

private slots:
    void nameKeys();
    void pressSender();

private:
    void applyPreview();

    QPointer<QQuickItem> m_keyboard;
    QPointer<QObject> m_layoutLoader;
    QVariantMap m_functionNames;
    bool m_previewHidden = false;
};
