#pragma once
// Internal to the physics layer: what the swept-trigger pass needs to find pairs without Bullet.
// Exact squared distances between a segment (a sphere's path over one step) and the shapes
// colliders are made of, and a uniform grid over the ground plane that hands out the boxes a
// query box may overlap.
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// Squared distance from point p to the segment a-b.
float SegmentPointDistance2(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);
// Squared distance between the segments a-b and c-d; `s` and `t` (if given) receive where the
// closest points lie along a-b and c-d (0..1). Parallel segments settle on a's start.
float SegmentSegmentDistance2(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                              float* s = nullptr, float* t = nullptr);
// Squared distance from the segment a-b to the box |x| <= halfExtents, all in the box's frame;
// `closest` (if given) receives where along a-b (0..1) the segment comes closest.
float SegmentBoxDistance2(const glm::vec3& a, const glm::vec3& b, const glm::vec3& halfExtents,
                          float* closest = nullptr);

// Boxes bucketed by the ground-plane (x, z) cells they cover; height is only checked per box.
// Boxes spanning too many cells are kept aside and checked against every query instead.
class SweepGrid {
public:
    // ----- configuration -----
    static constexpr float kCellSize = 2.0f;  // metres: a zombie or a step of a bullet's path
    static constexpr int kMaxCellsPerBox = 16;

    // ----- building (once per step) -----
    void Clear();
    // `id` is what Query hands back for this box.
    void Add(std::uint32_t id, const glm::vec3& min, const glm::vec3& max);
    void Build();

    // Calls visit(id) once for every box overlapping [min, max].
    template <class Visit>
    void Query(const glm::vec3& min, const glm::vec3& max, Visit&& visit);

private:
    struct Box {
        std::uint32_t id;
        glm::vec3 min;
        glm::vec3 max;
        int x0, z0, x1, z1;  // covered cells, inclusive
    };
    static int Cell(float v);
    std::uint32_t Bucket(int x, int z) const;
    bool Overlaps(const Box& box, const glm::vec3& min, const glm::vec3& max) const {
        return box.min.x <= max.x && box.max.x >= min.x && box.min.y <= max.y && box.max.y >= min.y &&
               box.min.z <= max.z && box.max.z >= min.z;
    }

    std::vector<Box> m_boxes;
    std::vector<std::uint32_t> m_large;        // indices into m_boxes
    std::vector<std::uint32_t> m_bucketStart;  // m_bucketMask + 2 entries once built
    std::vector<std::uint32_t> m_bucketBoxes;  // indices into m_boxes, grouped by bucket
    std::vector<std::uint32_t> m_lastQuery;    // per box: the query that last visited it
    std::uint32_t m_bucketMask = 0;
    std::uint32_t m_query = 0;
};

template <class Visit>
void SweepGrid::Query(const glm::vec3& min, const glm::vec3& max, Visit&& visit) {
    if (++m_query == 0) {  // wrapped: forget every stamp
        std::fill(m_lastQuery.begin(), m_lastQuery.end(), 0u);
        m_query = 1;
    }
    for (std::uint32_t i : m_large) {
        if (Overlaps(m_boxes[i], min, max))
            visit(m_boxes[i].id);
    }
    if (m_bucketStart.empty())
        return;
    const int x0 = Cell(min.x), x1 = Cell(max.x), z0 = Cell(min.z), z1 = Cell(max.z);
    const double cells = (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(z1) - z0 + 1);
    if (cells > static_cast<double>(m_boxes.size())) {
        // A long path (say, an object put back far from where it was): fewer boxes than cells.
        for (const Box& box : m_boxes) {
            if (box.x0 <= box.x1 && Overlaps(box, min, max))
                visit(box.id);
        }
        return;
    }
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
            const std::uint32_t bucket = Bucket(x, z);
            for (std::uint32_t k = m_bucketStart[bucket]; k < m_bucketStart[bucket + 1]; ++k) {
                const std::uint32_t i = m_bucketBoxes[k];
                if (m_lastQuery[i] == m_query)
                    continue;
                m_lastQuery[i] = m_query;
                if (Overlaps(m_boxes[i], min, max))
                    visit(m_boxes[i].id);
            }
        }
    }
}

}  // namespace engine
