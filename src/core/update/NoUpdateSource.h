#pragma once

#include "update/SelfUpdater.h"

// Used while the console is built without an address for published builds: the check
// finds nothing, so the console keeps running the build it has.
class NoUpdateSource : public SelfUpdater
{
public:
    QCoro::Task<void> checkPublishedVersion() override { co_return; }
    std::optional<QString> publishedVersion() const override { return std::nullopt; }
    QCoro::Task<void> downloadUpdate() override { co_return; }
    void restartApplication() override {}
};
