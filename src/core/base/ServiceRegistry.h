#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>

// Process-wide table from a type to its one instance. It owns what it holds;
// registering a type twice is refused, looking up a missing type is a programming error.
class ServiceRegistry
{
public:
    static ServiceRegistry &instance();

    template<class T>
    T &registerSingleton(std::unique_ptr<T> object)
    {
        const std::type_index key(typeid(T));
        if (m_objects.count(key))
            throw std::logic_error(std::string("already registered: ") + typeid(T).name());
        T &ref = *object;
        m_objects.emplace(key, std::move(object));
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
        m_objects.erase(it);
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
        m_objects.erase(it);
        return std::unique_ptr<T>(static_cast<T *>(owned.release()));
    }

    // Tests start each case from an empty registry.
    void clear();

private:
    [[noreturn]] static void notRegistered(const char *typeName);
    std::map<std::type_index, std::unique_ptr<QObject>> m_objects;
};
