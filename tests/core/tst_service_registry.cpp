#include "base/ServiceRegistry.h"

#include <QPointer>
#include <QTest>

namespace {
class Holder : public QObject
{
    Q_OBJECT
public:
    int value = 0;
};
class OtherHolder : public QObject
{
    Q_OBJECT
};
} // namespace

class TestServiceRegistry : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ServiceRegistry::instance().clear(); }

    void registersLooksUpAndRemoves()
    {
        auto &registry = ServiceRegistry::instance();
        auto &held = registry.registerSingleton(std::make_unique<Holder>());
        held.value = 7;
        QCOMPARE(registry.get<Holder>().value, 7);
        QVERIFY(!registry.isRegistered<OtherHolder>());

        QPointer<Holder> watch(&held);
        registry.unregister<Holder>();
        QVERIFY(watch.isNull()); // the registry owned it
        QVERIFY(!registry.isRegistered<Holder>());
        registry.unregister<Holder>(); // removing again is harmless
    }

    void refusesSecondRegistrationAndKeepsTheFirst()
    {
        auto &registry = ServiceRegistry::instance();
        auto &first = registry.registerSingleton(std::make_unique<Holder>());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, registry.registerSingleton(std::make_unique<Holder>()));
        QCOMPARE(&registry.get<Holder>(), &first);
    }
};

QTEST_GUILESS_MAIN(TestServiceRegistry)
#include "tst_service_registry.moc"
