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
// Writes down, as it dies, its name and whether the holder it uses is still alive.
class User : public QObject
{
    Q_OBJECT
public:
    User(QString name, QObject *uses, QStringList &deaths) : m_name(std::move(name)), m_uses(uses), m_deaths(deaths) {}
    ~User() override { m_deaths.append(m_name + (m_uses ? QStringLiteral(" (its service alive)") : QString())); }

private:
    QString m_name;
    QPointer<QObject> m_uses;
    QStringList &m_deaths;
};
class UserOfUser : public User
{
    Q_OBJECT
public:
    using User::User;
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
    void registersLooksUpAndRemoves()
    {
        ServiceRegistry registry;
        auto &held = registry.registerSingleton(std::make_unique<Holder>());
        held.value = 7;
        QCOMPARE(registry.get<Holder>().value, 7);
        QVERIFY(!registry.isRegistered<OtherHolder>());
        QCOMPARE(&registry.findOrMake<Holder>(), &held); // the registered one, not a second
        OtherHolder &made = registry.findOrMake<OtherHolder>();
        QCOMPARE(&registry.get<OtherHolder>(), &made);

        QPointer<Holder> watch(&held);
        registry.unregister<Holder>();
        QVERIFY(watch.isNull()); // the registry owned it
        QVERIFY(!registry.isRegistered<Holder>());
        registry.unregister<Holder>(); // removing again is harmless
    }

    // What was registered first is used by what came after it (the client by the holders), so
    // it goes last, whatever the order of the types' names.
    void destroysTheLastRegisteredFirst()
    {
        QStringList deaths;
        {
            ServiceRegistry registry;
            auto &service = registry.registerSingleton(std::make_unique<OtherHolder>());
            auto &user = registry.registerSingleton(std::make_unique<User>(QStringLiteral("user"), &service, deaths));
            registry.registerSingleton(std::make_unique<UserOfUser>(QStringLiteral("user of user"), &user, deaths));
            registry.registerSingleton(std::make_unique<Holder>());
            registry.unregister<Holder>(); // a removed one leaves no trace in the order
        }
        QCOMPARE(deaths, (QStringList{"user of user (its service alive)", "user (its service alive)"}));
    }

    void refusesSecondRegistrationAndKeepsTheFirst()
    {
        ServiceRegistry registry;
        auto &first = registry.registerSingleton(std::make_unique<Holder>());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, registry.registerSingleton(std::make_unique<Holder>()));
        QCOMPARE(&registry.get<Holder>(), &first);
    }
};

QTEST_GUILESS_MAIN(TestServiceRegistry)
#include "tst_service_registry.moc"
