#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

// Key-value texts kept per user ("language", "device_id", "serialLauncherConfig").
// Writes answer whether they reached the disk: a full disk or an unwritable folder must
// not pass for a stored choice.
class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;
    virtual std::optional<QString> getString(const QString &key) const = 0;
    virtual bool setString(const QString &key, const QString &value) = 0;
    virtual bool remove(const QString &key) = 0;
    // The folder the store keeps its file in, where other small state of the console lives
    // beside it; empty for a store without one.
    virtual QString folder() const { return {}; }
};

// A preference that could not be written.
class PreferenceWriteError : public std::runtime_error
{
public:
    explicit PreferenceWriteError(const QString &key)
        : std::runtime_error(("Could not store the preference \"" + key + "\"").toStdString())
    {
    }
};

// INI file written atomically (temp file and rename) by QSettings. Without a path it is
// the per-user file of the application; tests hand it a file in a temporary folder.
class SettingsPreferenceStore : public PreferenceStore
{
public:
    SettingsPreferenceStore();
    explicit SettingsPreferenceStore(const QString &iniPath);
    ~SettingsPreferenceStore() override;

    std::optional<QString> getString(const QString &key) const override;
    bool setString(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;
    QString folder() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The store in use by the process. Created on first use as the per-user store.
PreferenceStore &preferences();
// Replaces the process store (tests, or a platform that keeps preferences elsewhere).
void setPreferences(std::unique_ptr<PreferenceStore> store);
