#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The component that knows where builds are published, fetches them and restarts the
// console into them. The decision to update stays with UpdateProvider.
class SelfUpdater
{
public:
    virtual ~SelfUpdater() = default;
    // Looks at the published build description; afterwards publishedVersion() holds the
    // newest published version text when it is newer than the running build.
    virtual QCoro::Task<void> checkPublishedVersion() = 0;
    virtual std::optional<QString> publishedVersion() const = 0;
    // Fetches the update and makes it ready; the running build stays as it is.
    virtual QCoro::Task<void> downloadUpdate() = 0;
    // Puts the downloaded update in place and ends the process so that it starts.
    virtual void restartApplication() = 0;
};
