#pragma once

#include "update/QuietShop.h"

class LaunchActivity;
class PageStates;
class Router;

// Quiet when the console is home (no journey, no completion screen, no settings), follows no
// order in the background and starts no machine.
class ConsoleQuiet : public QuietShop
{
    Q_OBJECT
public:
    ConsoleQuiet(Router &router, PageStates &pages, LaunchActivity &launches, QObject *parent = nullptr);
    bool isQuiet() const override;

private:
    Router &m_router;
    PageStates &m_pages;
    LaunchActivity &m_launches;
};
