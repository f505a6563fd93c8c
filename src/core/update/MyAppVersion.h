#pragma once

#include "records/Json.h"

#include <QString>

// A build's version a.b.c+d. Only the first three numbers decide an update; the build
// number after "+" is informative.
struct MyAppVersion
{
    int mainVersion = 0;
    int featuerNumber = 0;
    int bugNumber = 0;
    int buildNumber = 0;

    // Throws std::invalid_argument when a piece is missing or not an integer.
    static MyAppVersion fromString(const QString &text);
    // The running application's version.
    static MyAppVersion getVersion();

    QString toString() const;
    Json toMap() const;
    QString toJson() const;

    bool operator==(const MyAppVersion &other) const
    {
        return mainVersion == other.mainVersion && featuerNumber == other.featuerNumber && bugNumber == other.bugNumber;
    }
    bool operator>(const MyAppVersion &other) const;
};

size_t qHash(const MyAppVersion &version, size_t seed = 0);
