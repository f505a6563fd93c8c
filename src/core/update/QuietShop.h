#pragma once

#include <QObject>

// Whether the console may be ended now for an update: nobody is in the middle of something a
// restart would cut off (a journey, a payment followed, a machine being started). The console's
// own answer looks at its screens (ConsoleQuiet); without one, any moment is quiet.
class QuietShop : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isQuiet() const = 0;

signals:
    // Something changed that may have made it quiet: the console came home, a launch ended.
    void mayBeQuiet();
};
