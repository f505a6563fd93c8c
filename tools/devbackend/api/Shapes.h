#pragma once

#include "records/Json.h"
#include "store/Rows.h"

#include <optional>

// The JSON forms the console decodes, built from stored rows, keys in the console's order.
namespace shape {

Json device(const DeviceRow &device);
Json priceCategory(const PriceCategoryRow &category);
// The optional members appear only when the backend has a value for them.
Json machine(const MachineRow &machine, const DeviceRow &device, const std::optional<PriceCategoryRow> &category);
Json order(const OrderRow &order, const DeviceRow &device);
Json user(const UserRow &user);

// The English name of the starting mode with this value, for people at the terminal and on
// the pay page; none when the machine has no such mode or it has no English name.
std::optional<QString> modeName(const Json &modes, qint64 startingValue);

} // namespace shape
