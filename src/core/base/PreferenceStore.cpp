#include "base/PreferenceStore.h"

#include <QFileInfo>
#include <QSettings>

#include <functional>

struct SettingsPreferenceStore::Impl
{
    explicit Impl(std::function<QSettings *()> opener) : open(std::move(opener)), settings(open()) {}

    // Written at once: the console may be switched off at any moment.
    bool write(const std::function<void(QSettings &)> &change)
    {
        // status() keeps the first error for the life of the object, so after a failed write
        // only a fresh one can tell whether the next write reaches the disk. An unwritten
        // change is not lost by that: QSettings shares it between objects on the same file
        // and tries it again at the next sync.
        if (lastWriteFailed)
            settings.reset(open());
        change(*settings);
        settings->sync();
        lastWriteFailed = settings->status() != QSettings::NoError;
        return !lastWriteFailed;
    }

    std::function<QSettings *()> open;
    std::unique_ptr<QSettings> settings;
    bool lastWriteFailed = false;
};

SettingsPreferenceStore::SettingsPreferenceStore()
    : d(std::make_unique<Impl>(
          [] { return new QSettings(QSettings::IniFormat, QSettings::UserScope, "Quillomat", "quillomat"); }))
{
}

SettingsPreferenceStore::SettingsPreferenceStore(const QString &iniPath)
    : d(std::make_unique<Impl>([iniPath] { return new QSettings(iniPath, QSettings::IniFormat); }))
{
}

SettingsPreferenceStore::~SettingsPreferenceStore() = default;

std::optional<QString> SettingsPreferenceStore::getString(const QString &key) const
{
    const QVariant value = d->settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool SettingsPreferenceStore::setString(const QString &key, const QString &value)
{
    return d->write([&](QSettings &settings) { settings.setValue(key, value); });
}

bool SettingsPreferenceStore::remove(const QString &key)
{
    return d->write([&](QSettings &settings) { settings.remove(key); });
}

QString SettingsPreferenceStore::folder() const { return QFileInfo(d->settings->fileName()).absolutePath(); }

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
