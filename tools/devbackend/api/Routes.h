#pragma once

class Backend;
class Router;

// Each group of routes adds itself to the router.
void addDeviceRoutes(Backend &backend, Router &router);
void addMachineRoutes(Backend &backend, Router &router);
void addOrderRoutes(Backend &backend, Router &router);
void addPayPageRoutes(Backend &backend, Router &router);
void addBuildRoutes(Backend &backend, Router &router);
void addDevRoutes(Backend &backend, Router &router);
