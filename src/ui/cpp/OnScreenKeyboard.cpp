/*
 * Chooses Qt's keyboard as the input method, maps languages to its layouts, and makes its keys
 * accessible. The keyboard's parts are reached by property, class and object names, so those
 * strings must match the keyboard's QML. Setting a keyboard finds its layout loader; each load
 * then runs the naming pass, which walks the item tree and connects each named key's press action
 * back to a click on the keyboard.
 */
#include "OnScreenKeyboard.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlProperty>

namespace {
constexpr char kOwnModule[] = "qtvirtualkeyboard";

// Layouts of Qt's keyboard, by the console's language codes, in the switch key's order.
const QList<std::pair<QString, QString>> &layoutTable()
{
    static const QList<std::pair<QString, QString>> table{{QStringLiteral("en"), QStringLiteral("en_US")},
                                                          {QStringLiteral("fr"), QStringLiteral("fr_FR")},
                                                          {QStringLiteral("es"), QStringLiteral("es_ES")},
                                                          {QStringLiteral("ar"), QStringLiteral("ar_AR")}};
    return table;
}

// Keys are QML types without a C++ class to cast to, so the property they share tells them apart.
bool isKey(const QQuickItem *item)
{
    return item->metaObject()->indexOfProperty("keyType") >= 0;
}

// Depth first, which gives layout order. The search stops at a key, so items inside one are not
// looked at.
void collectKeys(QQuickItem *item, QList<QQuickItem *> &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (isKey(child))
            out.append(child);
        else
            collectKeys(child, out);
    }
}

void collectLoaders(QQuickItem *item, QList<QObject *> &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->inherits("QQuickLoader"))
            out.append(child);
        // Goes on below a loader too, as its page may hold further loaders.
        collectLoaders(child, out);
    }
}
} // namespace

void preferOwnKeyboard()
{
    // A variable that is set but empty also counts as a choice and is left alone.
    if (!qEnvironmentVariableIsSet("QT_IM_MODULE"))
        qputenv("QT_IM_MODULE", kOwnModule);
}

bool OwnKeyboard::inUse()
{
    return qEnvironmentVariable("QT_IM_MODULE") == QLatin1String(kOwnModule);
}

QStringList OwnKeyboard::layouts()
{
    QStringList names;
    for (const auto &[code, layout] : layoutTable())
        names << layout;
    return names;
}

QString OwnKeyboard::layoutFor(const QString &languageCode)
{
    for (const auto &[code, layout] : layoutTable()) {
        if (code == languageCode)
            return layout;
    }
    // The first row is the fallback, so reordering the table changes it.
    return layoutTable().first().second;
}

void KeyboardKeys::setKeyboard(QQuickItem *keyboard)
{
    if (m_keyboard == keyboard)
        return;
    // Without this, the former keyboard's loads would go on starting the naming pass here.
    if (m_layoutLoader)
        disconnect(m_layoutLoader, nullptr, this, nullptr);
    m_keyboard = keyboard;
    m_layoutLoader = keyboard ? keyboard->property("keyboardLayoutLoader").value<QObject *>() : nullptr;
    if (m_layoutLoader)
        connect(m_layoutLoader, SIGNAL(loaded()), this, SLOT(nameKeys()));
    // The layout may have loaded before the connection was made, so its keys are named now as
    // well.
    nameKeys();
    applyPreview();
    emit keyboardChanged();
}

void KeyboardKeys::setFunctionNames(const QVariantMap &names)
{
    if (m_functionNames == names)
        return;
    m_functionNames = names;
    nameKeys();
    emit functionNamesChanged();
}

void KeyboardKeys::setPreviewHidden(bool hidden)
{
    if (m_previewHidden == hidden)
        return;
    m_previewHidden = hidden;
    applyPreview();
    emit previewHiddenChanged();
}

QList<QQuickItem *> KeyboardKeys::keys() const
{
    QList<QQuickItem *> found;
    // The loader's item is null until a layout has loaded; the list is then empty.
    if (auto *layout = m_layoutLoader ? m_layoutLoader->property("item").value<QQuickItem *>() : nullptr)
        collectKeys(layout, found);
    return found;
}

QString KeyboardKeys::kind(const QQuickItem *key)
{
    // "ShiftKey_QMLTYPE_12", or "Key_QML_40" for a key that a layout gives members of its own.
    const QString name = QString::fromLatin1(key->metaObject()->className());
    // The generated suffix is cut off: "ShiftKey_QMLTYPE_12" has its marker at index 8 and gives
    // "ShiftKey". A name without the marker is returned whole.
    const qsizetype end = name.indexOf(QLatin1String("_QML"));
    return end < 0 ? name : name.left(end);
}

void KeyboardKeys::nameKeys()
{
    auto *layout = m_layoutLoader ? m_layoutLoader->property("item").value<QQuickItem *>() : nullptr;
    if (!layout)
        return;
    // A layout may hold pages of its own (the symbols' second page): name those as they load.
    QList<QObject *> loaders;
    collectLoaders(layout, loaders);
    // This pass runs again on every load and change of names; a unique connection keeps one load
    // from starting several passes.
    for (QObject *loader : std::as_const(loaders))
        connect(loader, SIGNAL(loaded()), this, SLOT(nameKeys()), Qt::UniqueConnection);

    // "Accessible" is resolved through the imports of a QML context. The key's own context serves
    // when this object was not made by QML.
    QQmlContext *context = qmlContext(this);
    for (QQuickItem *key : keys()) {
        QQmlContext *types = context ? context : qmlContext(key);
        const QString keyKind = kind(key);
        // Fillers only take up space, so screen readers are told to pass over them.
        if (keyKind == QLatin1String("FillerKey")) {
            QQmlProperty::write(key, QStringLiteral("Accessible.ignored"), true, types);
            continue;
        }
        // A name given for the kind wins over the key's own texts, so an entry for "Key" would
        // give all plain keys the same name.
        QString name = m_functionNames.value(keyKind).toString();
        if (name.isEmpty())
            name = key->property("displayText").toString();
        if (name.isEmpty())
            name = key->property("text").toString();
        QQmlProperty role(key, QStringLiteral("Accessible.role"), types);
        role.write(int(QAccessible::Button));
        QQmlProperty::write(key, QStringLiteral("Accessible.name"), name, types);
        // For an attached property, object() is the attached object, and that is what emits
        // pressAction.
        if (QObject *attached = role.object(); attached && attached != key)
            connect(attached, SIGNAL(pressAction()), this, SLOT(pressSender()), Qt::UniqueConnection);
    }
}

// Depends on sender(), so it works only as a slot run by a signal; called directly, it does
// nothing.
void KeyboardKeys::pressSender()
{
    // The attached Accessible object of a key is the key's child.
    auto *key = sender() ? qobject_cast<QQuickItem *>(sender()->parent()) : nullptr;
    QObject *inputArea = m_keyboard ? m_keyboard->findChild<QObject *>(QStringLiteral("keyboardInputArea")) : nullptr;
    if (!key || !inputArea)
        return;
    // The keyboard's own click: the key's character or function, as a tap on it gives.
    QMetaObject::invokeMethod(inputArea, "click", Q_ARG(QVariant, QVariant::fromValue<QObject *>(key)));
}

void KeyboardKeys::applyPreview()
{
    // Also run when the keyboard changes, so a setting made before there was a keyboard still
    // reaches its bubble.
    auto *bubble = m_keyboard ? m_keyboard->findChild<QQuickItem *>(QStringLiteral("characterPreviewBubble")) : nullptr;
    if (bubble)
        bubble->setOpacity(m_previewHidden ? 0 : 1);
}
