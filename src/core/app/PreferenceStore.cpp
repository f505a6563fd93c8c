#include "app/PreferenceStore.h"

#include <QSettings>

struct SettingsPreferenceStore::Impl
{
    explicit Impl(const QString &path) : settings(path, QSettings::IniFormat) {}
    Impl() : settings(QSettings::IniFormat, QSettings::UserScope, "Quillomat", "quillomat") {}
    QSettings settings;
};

SettingsPreferenceStore::SettingsPreferenceStore() : d(std::make_unique<Impl>()) {}
SettingsPreferenceStore::SettingsPreferenceStore(const QString &iniPath) : d(std::make_unique<Impl>(iniPath)) {}
SettingsPreferenceStore::~SettingsPreferenceStore() = default;

std::optional<QString> SettingsPreferenceStore::getString(const QString &key) const
{
    const QVariant value = d->settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SettingsPreferenceStore::setString(const QString &key, const QString &value)
{
    d->settings.setValue(key, value);
    // Written at once: the console may be switched off at any moment.
    d->settings.sync();
}

void SettingsPreferenceStore::remove(const QString &key)
{
    d->settings.remove(key);
    d->settings.sync();
}

namespace {
std::unique_ptr<PreferenceStore> &storeSlot()
{
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
} // namespace

PreferenceStore &preferences()
{
    auto &store = storeSlot();
    if (!store)
        store = std::make_unique<SettingsPreferenceStore>();
    return *store;
}

void setPreferences(std::unique_ptr<PreferenceStore> store)
{
    storeSlot() = std::move(store);
}
