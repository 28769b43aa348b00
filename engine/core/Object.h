#pragma once
// Base of everything that lives in a scene (game objects and their components): an id, a name and
// liveness. Liveness is tracked in a generation-checked slot table so a Ref<T> can tell, in O(1),
// whether the object it names still exists.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A generation-checked handle to an Object. Index 0 is never used, so a default id is empty.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return m_id; }
    // A unique, never-reused number (for logs and ordering).
    std::uint64_t InstanceId() const { return m_instanceId; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // True once Destroy was asked for (the object still exists until the end of the frame).
    bool IsDestroying() const { return m_destroying; }

    // Looks an id up in the slot table: the live object, or nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id);
    static std::size_t LiveCount();

protected:
    void MarkDestroying() { m_destroying = true; }
    friend class Scene;
    friend class SceneManager;

private:
    ObjectId m_id;
    std::uint64_t m_instanceId = 0;
    std::string m_name;
    bool m_destroying = false;
};

}  // namespace engine
