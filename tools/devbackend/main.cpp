/*
 * Creates the Qt application that the event loops need, then runs the command line.
 */
#include "cli/CommandLine.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillomat-devbackend"));
    return runCommandLine(QCoreApplication::arguments());
}
