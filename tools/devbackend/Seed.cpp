/*
 * Fills the store with demo records and hands back the demo device. Small builders turn compact
 * tables into the JSON and rows that are stored, and seedDemo saves them in a single transaction
 * once it has found no demo device. The device and the price category are made before the
 * machines, because each machine carries both of their ids.
 */
#include "Seed.h"

#include "Backend.h"

namespace {

struct ModeNames
{
    qint64 value;
    const char *en, *es, *fr, *ar;
};

// Builds the same shape that body::modes rebuilds from a request, so seeded machines and machines
// saved by a console read alike.
Json modes(std::initializer_list<ModeNames> list)
{
    Json result = Json::array();
    for (const ModeNames &m : list) {
        Json names = Json::array();
        for (auto [language, name] : {std::pair{"en", m.en}, {"es", m.es}, {"fr", m.fr}, {"ar", m.ar}})
            names.push_back({{"name", name}, {"language", language}});
        result.push_back({{"name", names}, {"startingValue", m.value}});
    }
    return result;
}

MachineRow demoMachine(const DeviceRow &device, const PriceCategoryRow &category, const char *name, Json modeList)
{
    MachineRow machine;
    machine.id = Backend::newId();
    machine.deviceId = device.id;
    machine.status = QStringLiteral("idle");
    machine.bude = QStringLiteral("9600");
    machine.serialName = QString::fromUtf8(name);
    machine.active = true;
    machine.priceCategoryId = category.id;
    machine.modes = std::move(modeList);
    machine.createdDate = machine.updatedDate = Backend::now();
    return machine;
}

} // namespace

DeviceRow seedDemo(Backend &backend)
{
    Store &store = backend.store();
    // The flag alone decides, so a demo device that a console has already claimed still counts and
    // comes back with its mac.
    if (auto existing = store.find<DeviceRow>(QStringLiteral("demo = 1"), {}))
        return *existing;
    // Declared outside the lambda so that the filled row is still there to return after the
    // transaction.
    DeviceRow device;
    store.transaction([&] {
        device.id = Backend::newId();
        device.name = QStringLiteral("Demo console");
        device.localId = QStringLiteral("demo-local");
        device.localName = QStringLiteral("Quillomat Demo Laundry");
        device.active = true;
        // registerDevice looks for this flag together with an empty mac, which is why no mac is
        // set here.
        device.demo = true;
        device.accessKey = Backend::newId();
        device.accessCode = Backend::newAccessCode();
        device.createdDate = device.updatedDate = Backend::now();
        store.save(device);

        PriceCategoryRow category;
        category.id = Backend::newId();
        category.name = QStringLiteral("Standard");
        // createOrder copies these into an order for a demo machine: 25 to be paid and 45 expected
        // minutes.
        category.price = 25;
        category.minutes = 45;
        category.createdDate = category.updatedDate = Backend::now();
        store.save(category);

        const Json washerModes = modes({{1, "Cotton 60°", "Algodón 60°", "Coton 60°", "قطن 60°"},
                                        {2, "Synthetics 40°", "Sintéticos 40°", "Synthétiques 40°", "صناعي 40°"},
                                        {3, "Quick 30°", "Rápido 30°", "Rapide 30°", "سريع 30°"}});
        store.save(demoMachine(device, category, "Washer 1", washerModes));
        store.save(demoMachine(device, category, "Washer 2", washerModes));
        store.save(demoMachine(device, category, "Dryer 3",
                               modes({{1, "High heat", "Calor alto", "Chaleur forte", "حرارة عالية"},
                                      {2, "Low heat", "Calor bajo", "Chaleur douce", "حرارة منخفضة"}})));

        // The members are given by position: id, user number, full name, phone, email. changeUser
        // builds its new row in the same order.
        UserRow user{Backend::newId(), QStringLiteral("100200"), QStringLiteral("Lina Morel"),
                     QStringLiteral("+212600000001"), QStringLiteral("lina.morel@example.com")};
        store.save(user);
    });
    return device;
}
