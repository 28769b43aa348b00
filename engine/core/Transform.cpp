/*
 * Stores each object's local pose and derives its world pose on demand. Setters write local
 * values, converting world input through the parent first, and mark the transform and its
 * descendants dirty; the next world read recomputes the cache, pulling in dirty ancestors on the
 * way. Parent and child links are plain pointers kept in step on both sides, and re-parenting also
 * moves the object to the new parent's scene.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {

namespace {
// One counter shared by all transforms, so each mark hands out a number no transform has had
// before; the first is 2, as transforms start at version 1.
std::uint64_t g_transformVersion = 1;
}

void Transform::MarkDirty() {
    // Descendants move with us: they need a fresh matrix and a new version number. Once they have
    // them, nothing below needs marking again until one of them is read: an object moved several
    // times a frame (turned by a script, then written back by physics) walks its
    // children once, not each time.
    m_version = ++g_transformVersion;
    m_dirty = true;
    // Stopping here leaves the descendants' versions alone: they already changed after the last
    // read below, which is all a comparing reader needs.
    if (m_descendantsDirty)
        return;
    for (Transform* c : m_children)
        c->MarkDirty();
    m_descendantsDirty = true;
}

std::uint64_t Transform::Version() const {
    return m_version;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalized on every write, so rounding from repeated turns cannot build up into a skewed
    // matrix.
    m_localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
    return math::EulerAngles(m_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(math::Euler(degrees));
}

// Brings dirty ancestors up to date by recursion, then caches this pose. The closing loop may stop
// at the first ancestor whose flag is clear, because the flags above it are clear too.
void Transform::RefreshWorld() const {
    // Translation * rotation * scale, written out: the rotation's columns scaled, the position last.
    glm::mat4 local = glm::mat4_cast(m_localRotation);
    local[0] *= m_localScale.x;
    local[1] *= m_localScale.y;
    local[2] *= m_localScale.z;
    local[3] = glm::vec4(m_localPosition, 1.0f);
    if (m_parent != nullptr) {
        // Must come first: this call refreshes a dirty parent, and the next two lines read the
        // parent's cached rotation and scale directly.
        m_world = m_parent->localToWorldMatrix() * local;
        m_worldRotation = glm::normalize(m_parent->m_worldRotation * m_localRotation);
        // Multiplied per axis: parent (2,1,1) and child (1,3,1) give (2,3,1). Shear from a turned
        // child under an uneven scale is not represented here, only in the matrix.
        m_worldScale = m_parent->m_worldScale * m_localScale;
    } else {
        m_world = local;
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    }
    m_dirty = false;
    // Read: the next move of an ancestor must reach this one again.
    for (const Transform* a = m_parent; a != nullptr && a->m_descendantsDirty; a = a->m_parent)
        a->m_descendantsDirty = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (m_dirty)
        RefreshWorld();
    return m_world;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    if (m_dirty)
        RefreshWorld();
    return m_worldRotation;
}

glm::vec3 Transform::lossyScale() const {
    if (m_dirty)
        RefreshWorld();
    return m_worldScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (m_parent) {
        // The point is taken into the parent's space with w = 1, so the parent's translation is
        // undone as well as its rotation and scale.
        SetLocalPosition(glm::vec3(glm::inverse(m_parent->localToWorldMatrix()) * glm::vec4(p, 1.0f)));
    } else {
        SetLocalPosition(p);
    }
}

void Transform::SetRotation(const glm::quat& q) {
    if (m_parent) {
        // Solves parent * local = q, the product RefreshWorld forms: under a parent turned 90
        // degrees about Y, a world turn of 120 about Y is stored as 30.
        SetLocalRotation(glm::inverse(m_parent->rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

glm::vec3 Transform::eulerAngles() const {
    return math::EulerAngles(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(math::Euler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // One change, so the object and its children are marked moved once (physics writes every
    // simulated body back this way each step).
    if (m_parent) {
        m_localPosition = glm::vec3(glm::inverse(m_parent->localToWorldMatrix()) * glm::vec4(p, 1.0f));
        m_localRotation = glm::normalize(glm::inverse(m_parent->rotation()) * q);
    } else {
        m_localPosition = p;
        m_localRotation = glm::normalize(q);
    }
    MarkDirty();
}

glm::vec3 Transform::forward() const {
    return rotation() * math::kForward;
}
glm::vec3 Transform::right() const {
    return rotation() * math::kRight;
}
glm::vec3 Transform::up() const {
    return rotation() * math::kUp;
}
void Transform::SetForward(const glm::vec3& direction) {
    SetRotation(math::LookRotation(direction));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Rotation only, so the length is kept and scale is ignored, unlike TransformPoint.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned but not scaled: one unit stays one world unit even on an object
    // scaled by 2.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat r = math::Euler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // object's own axes.
        SetRotation(r * rotation());
    } else {
        SetLocalRotation(m_localRotation * r);
    }
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 dir = worldPoint - position();
    // A target at our own position gives no direction, so the rotation is left as it is.
    if (glm::length(dir) < 1e-6f)
        return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

// Only unlinks the two sides. The cached world pose is not marked dirty here, so the caller has to
// do that.
void Transform::DetachFromParent() {
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

// A transform counts as a child of itself, which lets SetParent refuse self-parenting and cycles
// with one test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == other)
            return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent)
        return;
    if (parent != nullptr && parent->IsChildOf(this)) {
        log::Warning("Cannot make '{}' a child of its own descendant '{}'", gameObject().Name(),
                     parent->gameObject().Name());
        return;
    }
    // Read before the links change; afterwards these would be computed against the new parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    DetachFromParent();
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    // A child always lives in its parent's scene.
    GameObject& self = gameObject();
    Scene* target = parent ? parent->gameObject().scene() : self.scene();
    // With no new parent the target is the current scene, so a detached object stays where it is.
    if (target != nullptr && self.scene() != nullptr && target != self.scene()) {
        target->Adopt(self.scene()->Release(&self));
    }
    if (worldPositionStays) {
        m_dirty = true;
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: world 6 under a parent of 2 becomes local 3. An axis
        // the parent flattens to 0 gets 0 instead of a division by zero.
        SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0));
    } else {
        // The local pose is kept, so the world pose changes with the parent.
        MarkDirty();
    }
    // Left until last so that it sees the new parent link.
    self.RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) {
        return 0;
    }
    auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent)
        return;
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after removal, so the index is the final position: in A, B, C, moving A to 1 gives
    // B, A, C, and moving it to 99 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Far above a real child count; the clamp turns it into the end of the list.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Walks one name at a time from this transform. Empty parts and "." are skipped, ".." climbs to
// the parent, and an empty path returns this transform. The first sibling with a matching name is
// taken without backtracking: if the first "A" has no "B", "A/B" fails even when a second "A" has
// one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            current = current->m_parent;
            if (!current)
                return nullptr;
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* c : current->m_children) {
            if (c->gameObject().Name() == part) {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
