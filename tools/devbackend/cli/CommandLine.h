#pragma once

#include <QStringList>

// "serve" runs the backend, "simulate" the machines; every other command asks a running
// backend to do one thing through its operator controls. Returns the exit status.
int runCommandLine(const QStringList &arguments);
