/*
 * Gives the squared distances from a segment to a point, segment or box, and builds the grid that
 * narrows down which boxes are worth testing. The grid's order of calls is Clear, Add for each
 * box, Build, then queries. Add sorts boxes into gridded and oversized ones, and Build packs the
 * gridded ones into one flat array indexed by hashed cell. Build also resets the per-box stamps
 * that keep a query from visiting a gridded box twice.
 */
#include "engine/physics/SweepGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float Dot(const glm::vec3& x, const glm::vec3& y) {
    return x.x * y.x + x.y * y.y + x.z * y.z;
}

// Measures each axis by how far p sticks out past its face, so a point inside gives 0 and p = (3,
// 0, 0) against half extents of 1 gives 4.
float BoxDistance2(const glm::vec3& p, const glm::vec3& h) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        const float out = std::max(0.0f, std::abs(p[i]) - h[i]);
        sum += out * out;
    }
    return sum;
}

}  // namespace

float SegmentPointDistance2(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 d = b - a;
    const float length2 = Dot(d, d);
    float t = 0;
    // A zero-length segment keeps t = 0 and becomes the point a, which avoids dividing by zero.
    if (length2 > 0)
        t = std::clamp(Dot(p - a, d) / length2, 0.0f, 1.0f);
    const glm::vec3 gap = a + d * t - p;
    return Dot(gap, gap);
}

float SegmentSegmentDistance2(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                              float* sOut, float* tOut) {
    constexpr float kTiny = 1e-12f;
    const glm::vec3 d1 = b - a;
    const glm::vec3 d2 = d - c;
    const glm::vec3 r = a - c;
    const float len1 = Dot(d1, d1);
    const float len2 = Dot(d2, d2);
    const float f = Dot(d2, r);
    float s = 0;
    float t = 0;
    if (len1 <= kTiny && len2 <= kTiny) {
        // Two points.
    } else if (len1 <= kTiny) {
        t = std::clamp(f / len2, 0.0f, 1.0f);
    } else {
        const float e = Dot(d1, r);
        if (len2 <= kTiny) {
            s = std::clamp(-e / len1, 0.0f, 1.0f);
        } else {
            const float cross = Dot(d1, d2);
            // Zero when the directions are parallel, because the closest pair is then not unique
            // and the formula for s would divide by zero.
            const float denom = len1 * len2 - cross * cross;
            // Parallel segments: any s works, start from a's end and let t pick the closest.
            s = denom > kTiny ? std::clamp((cross * f - e * len2) / denom, 0.0f, 1.0f) : 0.0f;
            t = (cross * s + f) / len2;
            // When the best t falls off an end of c-d, t is pinned to that end and s is solved
            // again for that point. With a-b from (0,0,0) to (2,0,0) and c-d from (1,1,0) to
            // (1,3,0), t comes out as -0.5, so t = 0, s = 0.5 and the squared distance is 1.
            if (t < 0) {
                t = 0;
                s = std::clamp(-e / len1, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((cross - e) / len1, 0.0f, 1.0f);
            }
        }
    }
    if (sOut != nullptr)
        *sOut = s;
    if (tOut != nullptr)
        *tOut = t;
    const glm::vec3 gap = (a + d1 * s) - (c + d2 * t);
    return Dot(gap, gap);
}

float SegmentBoxDistance2(const glm::vec3& a, const glm::vec3& b, const glm::vec3& halfExtents,
                          float* closest) {
    // Along the segment the squared distance is a sum over axes of (|p| - h)² where p is outside
    // the slab, else 0: a convex piecewise quadratic whose pieces end where p crosses a face plane.
    // Minimise each piece exactly.
    const glm::vec3 d = b - a;
    // Room for the two ends plus two face crossings on each of three axes.
    float breaks[8];
    int count = 0;
    breaks[count++] = 0.0f;
    breaks[count++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0)
            continue;
        for (float face : {-halfExtents[i], halfExtents[i]}) {
            // For a = -3, d = 6 and a half extent of 1, the crossings are at t = 1/3 and 2/3.
            const float t = (face - a[i]) / d[i];
            if (t > 0 && t < 1)
                breaks[count++] = t;
        }
    }
    for (int i = 1; i < count; ++i) {  // a handful of values: insertion sort
        for (int j = i; j > 0 && breaks[j - 1] > breaks[j]; --j)
            std::swap(breaks[j - 1], breaks[j]);
    }
    float best = std::numeric_limits<float>::max();
    float bestT = 0;
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = breaks[k];
        const float t1 = breaks[k + 1];
        // No face plane is crossed inside a piece, so its midpoint tells which faces are exceeded
        // throughout it.
        const float mid = 0.5f * (t0 + t1);
        float qa = 0;
        float qb = 0;
        for (int i = 0; i < 3; ++i) {
            const float p = a[i] + mid * d[i];
            float face = 0;
            if (p > halfExtents[i]) {
                face = halfExtents[i];
            } else if (p < -halfExtents[i]) {
                face = -halfExtents[i];
            } else {
                continue;
            }
            qa += d[i] * d[i];
            qb += 2.0f * (a[i] - face) * d[i];
        }
        // The piece is qa t² + qb t + constant, lowest at -qb / 2qa. With qa = 0 the distance does
        // not change along the piece, so its start serves as well as any point.
        const float t = qa > 0 ? std::clamp(-qb / (2.0f * qa), t0, t1) : t0;
        const float distance2 = BoxDistance2(a + d * t, halfExtents);
        if (distance2 < best) {
            best = distance2;
            bestT = t;
        }
    }
    if (closest != nullptr)
        *closest = bestT;
    return best;
}

// ----- grid -----

int SweepGrid::Cell(float v) {
    // Bounds the value before the cast, since converting an out-of-range float to int is
    // undefined. Limits of this size are exact as floats.
    constexpr float kLimit = 1 << 24;
    if (std::isnan(v))
        return 0;
    const float x = std::clamp(v * (1.0f / kCellSize), -kLimit, kLimit);
    // At -3 m, x is -1.5, which truncates to -1 and is lowered to cell -2; at -4 m, x is exactly
    // -2 and stays.
    const int cell = static_cast<int>(x);  // towards zero: one less below zero
    return x < static_cast<float>(cell) ? cell - 1 : cell;
}

std::uint32_t SweepGrid::Bucket(int x, int z) const {
    const std::uint32_t h =
        (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(z) * 19349663u);
    return h & m_bucketMask;
}

void SweepGrid::Clear() {
    m_boxes.clear();
    m_large.clear();
    m_bucketStart.clear();
    m_bucketBoxes.clear();
}

void SweepGrid::Add(std::uint32_t id, const glm::vec3& min, const glm::vec3& max) {
    Box box{id, min, max, Cell(min.x), Cell(min.z), Cell(max.x), Cell(max.z)};
    // Counted in double because two widely spread ranges would overflow an int when multiplied. A
    // box from 0 to 7 m on both axes covers 4 x 4 = 16 cells and stays in the grid; one from 0 to
    // 8 m covers 25 and is set aside.
    const double cells =
        (static_cast<double>(box.x1) - box.x0 + 1) * (static_cast<double>(box.z1) - box.z0 + 1);
    if (cells > kMaxCellsPerBox) {
        m_large.push_back(static_cast<std::uint32_t>(m_boxes.size()));
        box.x0 = 1;  // marks it as kept aside: covers no cell
        box.x1 = 0;
    }
    m_boxes.push_back(box);
}

void SweepGrid::Build() {
    std::uint32_t entries = 0;
    for (const Box& box : m_boxes) {
        if (box.x0 <= box.x1)
            entries += static_cast<std::uint32_t>((box.x1 - box.x0 + 1) * (box.z1 - box.z0 + 1));
    }
    m_lastQuery.assign(m_boxes.size(), 0u);
    // Query increments this before use, so its first stamp is 1 and differs from the zeros just
    // assigned.
    m_query = 0;
    if (entries == 0) {
        // An empty start array is how Query knows to stop after the oversized boxes.
        m_bucketStart.clear();
        return;
    }
    // Bucket masks the hash, so the count must be a power of two. Keeping at least two buckets per
    // entry limits collisions: 20 entries give 64 buckets.
    std::uint32_t buckets = 16;
    while (buckets < 2 * entries)
        buckets *= 2;
    m_bucketMask = buckets - 1;
    m_bucketStart.assign(buckets + 1, 0u);
    // Counts go one slot up, so that after the running sum slot b + 1 holds the end of bucket b.
    // Counts of 2, 0 and 1 become 0, 2, 2, 3.
    for (const Box& box : m_boxes) {
        for (int x = box.x0; x <= box.x1; ++x) {
            for (int z = box.z0; z <= box.z1; ++z)
                ++m_bucketStart[Bucket(x, z) + 1];
        }
    }
    for (std::uint32_t b = 0; b < buckets; ++b)
        m_bucketStart[b + 1] += m_bucketStart[b];
    // Fill each bucket from its end, so the starts are right once every box is in.
    m_bucketBoxes.resize(entries);
    for (std::uint32_t i = 0; i < m_boxes.size(); ++i) {
        const Box& box = m_boxes[i];
        for (int x = box.x0; x <= box.x1; ++x) {
            for (int z = box.z0; z <= box.z1; ++z)
                m_bucketBoxes[--m_bucketStart[Bucket(x, z) + 1]] = i;
        }
    }
    // Slot b + 1 was walked back from bucket b's end to its start: move each start into slot b.
    for (std::uint32_t b = 0; b < buckets; ++b)
        m_bucketStart[b] = m_bucketStart[b + 1];
    m_bucketStart[buckets] = entries;
}

}  // namespace engine
