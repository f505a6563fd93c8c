#pragma once

// The settings screen's "Recent orders" section makes its own state holder.

#include "screens/RecentOrdersState.h"

#include <QQmlEngine>

struct RecentOrdersStateForeign
{
    Q_GADGET
    QML_FOREIGN(RecentOrdersState)
    QML_NAMED_ELEMENT(RecentOrdersState)
};
