#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

// Table from a type to its one instance. It owns what it holds and destroys it in the reverse
// order of registration, so what was registered first (the client, the notifier) outlives the
// holders that use it; registering a type twice is refused, looking up a missing type is a
// programming error.
class ServiceRegistry
{
public:
    // The registry of the console's process, which its start-up fills. Tests and tools make
    // their own where they can.
    static ServiceRegistry &instance();

    ServiceRegistry() = default;
    ~ServiceRegistry() { clear(); }
    ServiceRegistry(const ServiceRegistry &) = delete;
    ServiceRegistry &operator=(const ServiceRegistry &) = delete;

    template<class T>
    T &registerSingleton(std::unique_ptr<T> object)
    {
        const std::type_index key(typeid(T));
        if (m_objects.count(key))
            throw std::logic_error(std::string("already registered: ") + typeid(T).name());
        T &ref = *object;
        m_objects.emplace(key, std::move(object));
        m_order.push_back(key);
        return ref;
    }

    template<class T>
    T *find() const
    {
        auto it = m_objects.find(std::type_index(typeid(T)));
        return it == m_objects.end() ? nullptr : static_cast<T *>(it->second.get());
    }

    template<class T>
    bool isRegistered() const { return find<T>() != nullptr; }

    // The registered instance, or a new default-made one registered now.
    template<class T>
    T &findOrMake()
    {
        if (T *found = find<T>())
            return *found;
        return registerSingleton(std::make_unique<T>());
    }

    // Fails loudly: a screen that needs a holder nobody registered is a bug, not a state.
    template<class T>
    T &get() const
    {
        if (T *found = find<T>())
            return *found;
        notRegistered(typeid(T).name());
    }

    // Destroys the instance; removing a type that is not registered does nothing.
    template<class T>
    void unregister()
    {
        auto it = m_objects.find(std::type_index(typeid(T)));
        if (it == m_objects.end())
            return;
        auto owned = std::move(it->second);
        forget(it);
    }

    // Removes the instance and hands it to the caller, who decides when it dies; null when
    // the type is not registered.
    template<class T>
    std::unique_ptr<T> take()
    {
        auto it = m_objects.find(std::type_index(typeid(T)));
        if (it == m_objects.end())
            return nullptr;
        std::unique_ptr<QObject> owned = std::move(it->second);
        forget(it);
        return std::unique_ptr<T>(static_cast<T *>(owned.release()));
    }

    // Tests start each case from an empty registry.
    void clear();

private:
    using Objects = std::map<std::type_index, std::unique_ptr<QObject>>;
    [[noreturn]] static void notRegistered(const char *typeName);
    void forget(Objects::iterator entry);

    Objects m_objects;
    std::vector<std::type_index> m_order; // of registration
};
