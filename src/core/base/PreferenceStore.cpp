#include "base/PreferenceStore.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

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

namespace {
// A few short texts; far more is damage, which QSettings would read whole at every start.
constexpr qint64 kMaxPreferenceBytes = 256 * 1024;

// A preference file grown past its size is moved aside, whole, before QSettings reads it (it
// reads as it is made): the console starts with fresh preferences instead of taking its memory,
// and whoever wrote the file (a newer build, an operator) still finds every byte of it.
void setAsideIfTooLarge(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() || file.size() <= kMaxPreferenceBytes)
        return;
    const QString aside = path + QStringLiteral(".too-large");
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        qWarning().noquote() << "The preferences" << path << "hold" << file.size() << "bytes, more than the"
                             << kMaxPreferenceBytes << "they may: moved to" << aside << "and started afresh";
    else
        qWarning().noquote() << "The preferences" << path << "hold" << file.size()
                             << "bytes and cannot be moved aside; they are read all the same";
}

// Where QSettings keeps the per-user file of the application on this system.
QString userIniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Quillomat/quillomat.ini");
}
} // namespace

SettingsPreferenceStore::SettingsPreferenceStore()
    : d(std::make_unique<Impl>([] {
          setAsideIfTooLarge(userIniPath());
          return new QSettings(QSettings::IniFormat, QSettings::UserScope, "Quillomat", "quillomat");
      }))
{
}

SettingsPreferenceStore::SettingsPreferenceStore(const QString &iniPath)
    : d(std::make_unique<Impl>([iniPath] {
          setAsideIfTooLarge(iniPath);
          return new QSettings(iniPath, QSettings::IniFormat);
      }))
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
