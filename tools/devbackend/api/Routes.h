#pragma once

class Backend;
class ApiRouter;

// Each group of routes adds itself to the router.
void addDeviceRoutes(Backend &backend, ApiRouter &router);
void addMachineRoutes(Backend &backend, ApiRouter &router);
void addOrderRoutes(Backend &backend, ApiRouter &router);
void addPayPageRoutes(Backend &backend, ApiRouter &router);
void addBuildRoutes(Backend &backend, ApiRouter &router);
void addDevRoutes(Backend &backend, ApiRouter &router);
