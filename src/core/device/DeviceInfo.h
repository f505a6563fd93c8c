#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The platform's device information: the computer's stable hardware identifier, where the
// platform reports one (the system GUID on macOS), or nothing.
class PlatformDeviceInfo
{
public:
    virtual ~PlatformDeviceInfo() = default;
    virtual std::optional<QString> systemGuid() const = 0;
};

// The information of the computer we run on. Replaceable for tests.
PlatformDeviceInfo &platformDeviceInfo();
void setPlatformDeviceInfo(std::unique_ptr<PlatformDeviceInfo> info);

// The preference key of the identifier kept on computers without a system GUID.
inline constexpr const char *kDeviceIdPreference = "device_id";

// The identifier this console registers with: the system GUID when the platform gives one
// (nothing is stored then); otherwise the version 4 UUID stored under "device_id", made
// and stored at the first start. An identifier the store refuses is kept in memory for the
// rest of the run, so one run never registers as two devices.
QCoro::Task<QString> getDeviceID();
