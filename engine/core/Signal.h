#pragma once
// Signal<Args...>: multicast callbacks. Listeners are added by identity (an object and its
// member function, or an explicit key) so adding twice is harmless and removal needs no token.
// Emitting is safe when handlers add or remove listeners: removed ones are skipped, added ones
// wait for the next emit.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

// Identity of a listener: the object and the bytes of its member-function pointer.
struct ListenerKey {
    const void* object = nullptr;
    std::array<unsigned char, 32> method{};

    template <class C, class M>
    static ListenerKey Of(const C* object, M C::*method) {
        static_assert(sizeof(method) <= 32, "member pointer too large");
        ListenerKey key;
        key.object = object;
        std::memcpy(key.method.data(), &method, sizeof(method));
        return key;
    }
    static ListenerKey Of(const void* object, int discriminator = 0) {
        ListenerKey key;
        key.object = object;
        std::memcpy(key.method.data(), &discriminator, sizeof(discriminator));
        return key;
    }
    bool operator==(const ListenerKey&) const = default;
};

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a member function of `object`; a second add of the same pair is ignored.
    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        Add(ListenerKey::Of(object, method), [object, method](Args... args) { (object->*method)(args...); });
    }
    // Adds a handler under a key; returns false when that key is already listening.
    bool Add(const ListenerKey& key, Handler handler) {
        for (const auto& e : m_entries) {
            if (e.alive && e.key == key)
                return false;
        }
        m_entries.push_back({key, std::move(handler), true});
        return true;
    }
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        Remove(ListenerKey::Of(object, method));
    }
    void Remove(const ListenerKey& key) {
        for (auto& e : m_entries) {
            if (e.alive && e.key == key) {
                e.alive = false;
                e.handler = nullptr;
            }
        }
        Compact();
    }
    // Removes every listener registered for this object.
    void RemoveAll(const void* object) {
        for (auto& e : m_entries) {
            if (e.alive && e.key.object == object) {
                e.alive = false;
                e.handler = nullptr;
            }
        }
        Compact();
    }
    void Clear() {
        for (auto& e : m_entries) {
            e.alive = false;
            e.handler = nullptr;
        }
        Compact();
    }
    bool Contains(const ListenerKey& key) const {
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.alive && e.key == key; });
    }
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.alive; }));
    }

    // Exceptions thrown by a handler reach the caller.
    void Emit(Args... args) {
        ++m_emitting;
        struct Guard {
            Signal* self;
            ~Guard() {
                if (--self->m_emitting == 0)
                    self->Compact();
            }
        } guard{this};
        const std::size_t count = m_entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!m_entries[i].alive)
                continue;
            Handler handler = m_entries[i].handler;  // the entry may be removed while it runs
            handler(args...);
        }
    }
    void operator()(Args... args) { Emit(args...); }

private:
    struct Entry {
        ListenerKey key;
        Handler handler;
        bool alive;
    };
    void Compact() {
        if (m_emitting > 0)
            return;
        m_entries.erase(
            std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.alive; }),
            m_entries.end());
    }

    std::vector<Entry> m_entries;
    int m_emitting = 0;
};

}  // namespace engine
