#include "device/DeviceInfo.h"

#include "app/PreferenceStore.h"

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
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    store.setString(kDeviceIdPreference, id);
    co_return id;
}
