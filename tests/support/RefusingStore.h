#pragma once

#include "base/PreferenceStore.h"

#include <QHash>

// A store the platform cannot write to, which keeps nothing in memory either: every write
// fails until `refuse` is cleared.
class RefusingStore : public PreferenceStore
{
public:
    std::optional<QString> getString(const QString &key) const override
    {
        return values.contains(key) ? std::optional(values.value(key)) : std::nullopt;
    }
    bool setString(const QString &key, const QString &value) override
    {
        if (refuse)
            return false;
        values.insert(key, value);
        return true;
    }
    bool remove(const QString &key) override { return !refuse && values.remove(key); }
    bool refuse = true;
    QHash<QString, QString> values;
};
