#include "device/DeviceInfo.h"

#include "base/PreferenceStore.h"

#include <QDebug>
#include <QSysInfo>
#include <QUuid>

namespace {

class SystemDeviceInfo : public PlatformDeviceInfo
{
public:
    std::optional<QString> systemGuid() const override
    {
#ifdef Q_OS_MACOS
        // IOPlatformUUID: the hardware UUID macOS reports for the computer.
        const QByteArray guid = QSysInfo::machineUniqueId();
        if (!guid.isEmpty())
            return QString::fromLatin1(guid);
#endif
        // Elsewhere the console keeps an identifier of its own in the preferences.
        return std::nullopt;
    }
};

std::unique_ptr<PlatformDeviceInfo> &infoSlot()
{
    static std::unique_ptr<PlatformDeviceInfo> info;
    return info;
}

// The identifier made in this run that the preference store has not taken yet.
std::optional<QString> &unstoredDeviceId()
{
    static std::optional<QString> id;
    return id;
}

} // namespace

PlatformDeviceInfo &platformDeviceInfo()
{
    auto &info = infoSlot();
    if (!info)
        info = std::make_unique<SystemDeviceInfo>();
    return *info;
}

void setPlatformDeviceInfo(std::unique_ptr<PlatformDeviceInfo> info)
{
    infoSlot() = std::move(info);
}

QCoro::Task<QString> getDeviceID()
{
    if (std::optional<QString> guid = platformDeviceInfo().systemGuid())
        co_return *guid;

    PreferenceStore &store = preferences();
    QString id = store.getString(kDeviceIdPreference).value_or(QString());
    if (id.isEmpty())
        id = unstoredDeviceId().value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (store.setString(kDeviceIdPreference, id)) {
        unstoredDeviceId().reset();
    } else {
        // A new identifier at every registration would make this console a new device at the
        // backend each time the settings open: keep it for the run, and store it once the
        // store takes writes again.
        qDebug().noquote() << "Could not store the device identifier" << id << "- it is kept for this run";
        unstoredDeviceId() = id;
    }
    co_return id;
}
