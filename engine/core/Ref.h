#pragma once
// Ref<T>: what anything holds across frames when it points at another object. It reads as empty
// once the object is destroyed, so no dangling pointer survives a frame.
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT(google-explicit-constructor): a Ref is made from a pointer everywhere
        if (object != nullptr)
            m_id = static_cast<const Object*>(object)->Id();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : m_id(other.Id()) {}  // NOLINT(google-explicit-constructor)

    // The object, or nullptr when it is gone (or was never set).
    T* Get() const {
        if (!m_id)
            return nullptr;
        return static_cast<T*>(Object::Resolve(m_id));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return static_cast<bool>(m_id); }
    void Reset() { m_id = {}; }
    ObjectId Id() const { return m_id; }

    bool operator==(const Ref& other) const { return m_id == other.m_id; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    ObjectId m_id;
};

}  // namespace engine
