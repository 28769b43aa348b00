/*
 * Bakes the scene's flagged static colliders into a Detour navigation mesh and answers
 * nearest-point queries against it. A bake gathers the colliders as box triangles, runs the Recast
 * stages in a fixed order, each reading what earlier ones produced, then gives the polygons to
 * Detour and copies the detail triangles out for callers. Obstacles go in as triangles like
 * floors, but also keep a footprint that is later marked unwalkable. A bake starts by dropping the
 * old mesh, so a failed one leaves nothing to query.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr unsigned short kWalkableFlag = 1;  // Detour skips polygons whose flags are zero

// Triangle soup of the baked sources, in Recast's layout.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    // Returns the index of the vertex just added: with 9 floats stored after the insert, 9 / 3 - 1
    // = 2.
    int AddVertex(const glm::vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3 - 1);
    }
};

// An upright prism around an obstacle: a tilted box keeps its hull in x/z but counts as filling
// the whole height from minY to maxY.
struct Obstacle {
    std::vector<glm::vec2> footprint;  // convex, x/z
    float minY = 0;
    float maxY = 0;
};

std::array<glm::vec3, 8> CornersOf(const Collider& c) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c))
        return box->WorldCorners();
    // Round shapes are baked as their world box: close enough for floors and obstacles.
    const Bounds b = c.WorldBounds();
    std::array<glm::vec3, 8> corners{};
    // Bits 0, 1 and 2 of i choose max over min for x, y and z, so corner 5 (binary 101) is max x,
    // min y, max z. AddBox's face table depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        corners[static_cast<std::size_t>(i)] = {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                                (i & 4) ? b.max.z : b.min.z};
    }
    return corners;
}

// Twelve outward-facing triangles of a box given by corners indexed by bits (x, y, z).
void AddBox(Geometry& g, const std::array<glm::vec3, 8>& corners) {
    // Each row walks around its face, so a fan from the first corner covers it: {0, 1, 3, 2} gives
    // the triangles 0, 1, 3 and 0, 3, 2.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    glm::vec3 center(0.0f);
    for (const auto& c : corners)
        center += c * 0.125f;
    // Taken before the corners are added, so the face table's 0 to 7 become indices into the
    // shared list; the second box starts at 8.
    const int base = static_cast<int>(g.verts.size() / 3);
    for (const auto& c : corners)
        g.AddVertex(c);
    for (const auto& face : kFaces) {
        for (int t = 0; t < 2; ++t) {
            int a = face[0];
            int b = face[1 + t];
            int d = face[2 + t];
            const glm::vec3 pa = corners[static_cast<std::size_t>(a)];
            const glm::vec3 pb = corners[static_cast<std::size_t>(b)];
            const glm::vec3 pd = corners[static_cast<std::size_t>(d)];
            // Recast's normal is cross(b - a, d - a); it must point away from the box.
            const glm::vec3 n = glm::cross(pb - pa, pd - pa);
            // Winding decides whether Recast sees a top face as floor or as a ceiling. It is
            // tested per triangle because a mirrored box reverses the table's order.
            if (glm::dot(n, (pa + pb + pd) / 3.0f - center) < 0)
                std::swap(b, d);
            g.tris.insert(g.tris.end(), {base + a, base + b, base + d});
        }
    }
}

// Monotone chain: sorts by x then z (held in y), builds the lower chain left to right, then the
// upper one back. Popping on a cross product <= 0 drops duplicate and collinear points, so the
// eight corners of an upright box, which fall in pairs, come out as four.
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> p) {
    std::sort(p.begin(), p.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    // t stops this pass from popping points of the finished lower chain.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
            --k;
        hull[k++] = p[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is cut off.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

// Settings made in code are not checked at load; the bake checks them again.
bool ValidSettings(const NavMeshSettings& s, std::string& why) {
    ConfigErrors errors;
    s.Validate(errors);
    why = errors.Describe();
    return errors.empty();
}

}  // namespace

void NavMeshSettings::Validate(ConfigErrors& errors) const {
    // The tests are negated requirements so that NaN, which fails every comparison, is reported
    // too; agentRadius < 0 would let it through.
    if (!(agentRadius >= 0))
        errors.Add("/agentRadius", "must be >= 0");
    if (!(agentHeight > 0))
        errors.Add("/agentHeight", "must be > 0");
    if (!(agentMaxClimb >= 0))
        errors.Add("/agentMaxClimb", "must be >= 0");
    if (!(agentMaxSlope > 0 && agentMaxSlope < 90))
        errors.Add("/agentMaxSlope", "must be in (0, 90) degrees");
    // The bake divides by both cell sizes, so these limits also keep zero out of the divisions.
    if (!(cellSize > 0.01f))
        errors.Add("/cellSize", "must be > 0.01 m");
    if (!(cellHeight > 0.01f))
        errors.Add("/cellHeight", "must be > 0.01 m");
}

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    ~Impl() { Reset(); }
    void Reset() {
        // The query points into the mesh, so it goes first. Both calls accept null, which lets
        // Reset run on an empty or half-built state.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
    }
};

NavMesh::NavMesh() : m_impl(std::make_unique<Impl>()) {
    m_impl->filter.setIncludeFlags(kWalkableFlag);
    m_impl->filter.setExcludeFlags(0);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
NavMesh::~NavMesh() = default;

NavMesh& NavMesh::Get() {
    Engine& engine = Engine::Current();
    if (auto* nav = engine.GetSubsystem<NavMesh>())
        return *nav;
    return engine.AddSubsystem<NavMesh>();
}

// The settings and the time of the last successful bake are kept.
void NavMesh::Clear() {
    m_impl->Reset();
    m_vertices.clear();
    m_indices.clear();
    m_polygonCount = 0;
}

bool NavMesh::IsBaked() const {
    // Bake creates the query after the mesh and resets both on failure, so a query implies a
    // usable mesh.
    return m_impl->query != nullptr;
}

bool NavMesh::Bake(Scene& scene) {
    for (const auto& object : scene.Objects()) {
        if (!object->activeInHierarchy())
            continue;
        // The first enabled surface on an active object wins, in the scene's object order; further
        // ones are ignored.
        if (auto* surface = object->GetComponent<NavMeshSurface>(); surface && surface->enabled()) {
            return Bake(scene, *surface);
        }
    }
    return Bake(scene, settings);
}

bool NavMesh::Bake(Scene& scene, const NavMeshSettings& s) {
    const auto started = std::chrono::steady_clock::now();
    // Comes before the checks so that every early return leaves the mesh empty.
    Clear();
    std::string why;
    if (!ValidSettings(s, why)) {
        log::Error("Navigation mesh of '{}' not baked: {}", scene.name(), why);
        return false;
    }
    std::uint32_t groundMask = 0;
    for (const auto& name : s.groundLayers) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            log::Warning("Navigation mesh of '{}': ground layer '{}' has no index; ignored", scene.name(),
                         name);
            continue;
        }
        // One bit per layer index: layers 0 and 3 give 1 + 8 = 9. If no name is known the mask
        // stays 0, no floor is counted and the bake stops below.
        groundMask |= 1u << layer;
    }

    // ----- gather the sources -----
    Geometry geometry;
    std::vector<Obstacle> obstacles;
    int floors = 0;
    for (const auto& object : scene.Objects()) {
        if (!object->activeInHierarchy())
            continue;
        for (Collider* c : object->GetComponents<Collider>()) {
            if (!c->isActiveAndEnabled() || !c->IsNavigationSource() || c->IsTrigger())
                continue;
            // The mesh does not follow objects after the bake, so a moving source would leave a
            // stale floor or hole behind.
            if (c->IsCharacterController() || c->attachedRigidbody() != nullptr) {
                log::Warning("Navigation source '{}' moves (it has a body); not baked", object->Name());
                continue;
            }
            const auto corners = CornersOf(*c);
            // Obstacles are rasterised as well, so one hanging low over a floor still takes away
            // the head room beneath it.
            AddBox(geometry, corners);
            if ((groundMask >> object->layer()) & 1u) {
                ++floors;
                continue;
            }
            Obstacle o;
            std::vector<glm::vec2> xz;
            o.minY = o.maxY = corners[0].y;
            for (const auto& p : corners) {
                xz.emplace_back(p.x, p.z);
                o.minY = std::min(o.minY, p.y);
                o.maxY = std::max(o.maxY, p.y);
            }
            o.footprint = ConvexHull(std::move(xz));
            // A box with no extent in x or z projects to a line or a point, which encloses no
            // cells to mark.
            if (o.footprint.size() >= 3)
                obstacles.push_back(std::move(o));
        }
    }
    if (floors == 0) {
        log::Warning("Navigation mesh of '{}' not baked: no navigation source on a ground layer",
                     scene.name());
        return false;
    }

    // ----- Recast -----
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Metres become whole voxels, rounded to the strict side: height and radius up, climb down.
    // The defaults give 2.0 / 0.1 = 20 cells of height, 0.4 / 0.1 = 4 of climb and 0.5 / 0.25 = 2
    // of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells, so they shrink with cellSize: at 0.25 m, isolated regions under
    // 64 cells (4 square metres) are dropped, and those under 400 cells (25 square metres) are
    // merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    const int vertexCount = static_cast<int>(geometry.verts.size() / 3);
    const int triangleCount = static_cast<int>(geometry.tris.size() / 3);
    rcCalcBounds(geometry.verts.data(), vertexCount, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // head room above the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as long long because the product can overflow an int. The limit of 16 million
    // cells is a square of 1000 m by 1000 m at the default cellSize.
    if (static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL) {
        log::Error("Navigation mesh of '{}' not baked: {} x {} cells is too large; raise cellSize",
                   scene.name(), cfg.width, cfg.height);
        return false;
    }

    rcContext ctx(false);
    // The destructor frees Recast's working data on every return path. dtCreateNavMeshData copies
    // what it needs, so the finished mesh does not point into it.
    struct Owned {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* contours = rcAllocContourSet();
        rcPolyMesh* poly = rcAllocPolyMesh();
        rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
        ~Owned() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(contours);
            rcFreePolyMesh(poly);
            rcFreePolyMeshDetail(detail);
        }
    } r;
    auto fail = [&](const char* stage) {
        log::Error("Navigation mesh of '{}' not baked: Recast failed at {}", scene.name(), stage);
        return false;
    };
    if (!rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("the heightfield");
    }
    // Starts at zero, Recast's unwalkable area, because rcMarkWalkableTriangles only writes the
    // entries of triangles within the slope limit.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), vertexCount,
                            geometry.tris.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.verts.data(), vertexCount, geometry.tris.data(), areas.data(),
                              triangleCount, *r.solid, cfg.walkableClimb)) {
        return fail("rasterising");
    }
    // The three filters edit the solid heightfield, so they must run before the compact one is
    // built from it. The first lets agents step onto low obstacles, the second removes spans
    // beside drops larger than the climb, the third those without enough head room.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf)) {
        return fail("the compact heightfield");
    }
    // Obstacles are solid: without this their tops and insides would count as floor.
    for (const auto& o : obstacles) {
        std::vector<float> poly;
        for (const auto& p : o.footprint)
            poly.insert(poly.end(), {p.x, o.minY, p.y});
        // Starts one voxel lower so that rounding does not miss the floor the obstacle stands on.
        // With the defaults a crate from 0 to 1 m clears -0.1 to 3 m, so a floor passing less than
        // an agent's height above its top is cut out too.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(o.footprint.size()), o.minY - cfg.ch,
                             o.maxY + s.agentHeight, RC_NULL_AREA, *r.chf);
    }
    // Must follow the obstacle marking, so that the agent radius is kept from obstacle edges as
    // well as from walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf))
        return fail("eroding by the agent radius");
    // The region step grows its regions from this field, so it has to be built first.
    if (!rcBuildDistanceField(&ctx, *r.chf))
        return fail("the distance field");
    if (!rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("regions");
    if (!rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours)) {
        return fail("contours");
    }
    if (!rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.poly))
        return fail("polygons");
    if (!rcBuildPolyMeshDetail(&ctx, *r.poly, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *r.detail)) {
        return fail("the detail mesh");
    }
    // The stages above can succeed without producing a polygon, and dtCreateNavMeshData refuses an
    // empty mesh, so this case gets its own message.
    if (r.poly->npolys == 0) {
        log::Warning("Navigation mesh of '{}' is empty: nothing is walkable for this agent", scene.name());
        return false;
    }
    for (int i = 0; i < r.poly->npolys; ++i) {
        // Recast leaves the flags for the caller to fill in; at zero, the query filter would match
        // nothing.
        r.poly->flags[i] = r.poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    // ----- Detour -----
    dtNavMeshCreateParams params{};
    params.verts = r.poly->verts;
    params.vertCount = r.poly->nverts;
    params.polys = r.poly->polys;
    params.polyAreas = r.poly->areas;
    params.polyFlags = r.poly->flags;
    params.polyCount = r.poly->npolys;
    params.nvp = r.poly->nvp;
    params.detailMeshes = r.detail->meshes;
    params.detailVerts = r.detail->verts;
    params.detailVertsCount = r.detail->nverts;
    params.detailTris = r.detail->tris;
    params.detailTriCount = r.detail->ntris;
    // Detour takes the agent's sizes in metres, not the voxel counts held in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, r.poly->bmin);
    rcVcopy(params.bmax, r.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return fail("the Detour data (too many vertices?)");
    m_impl->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA makes the mesh own the buffer once init succeeds. Until then it belongs to
    // this function, hence the dtFree on failure.
    if (m_impl->mesh == nullptr || dtStatusFailed(m_impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        m_impl->Reset();
        return fail("the Detour mesh");
    }
    m_impl->query = dtAllocNavMeshQuery();
    // 2048 is the size of the query's search node pool.
    if (m_impl->query == nullptr || dtStatusFailed(m_impl->query->init(m_impl->mesh, 2048))) {
        m_impl->Reset();
        return fail("the Detour query");
    }

    // ----- triangulation, from the detail mesh (true surface heights) -----
    const rcPolyMeshDetail& d = *r.detail;
    m_vertices.reserve(static_cast<std::size_t>(d.nverts));
    for (int i = 0; i < d.nverts; ++i)
        m_vertices.emplace_back(d.verts[i * 3], d.verts[i * 3 + 1], d.verts[i * 3 + 2]);
    for (int m = 0; m < d.nmeshes; ++m) {
        // Each detail mesh is four numbers: first vertex, vertex count, first triangle, triangle
        // count.
        const unsigned int baseVert = d.meshes[m * 4 + 0];
        const unsigned int baseTri = d.meshes[m * 4 + 2];
        const unsigned int triCount = d.meshes[m * 4 + 3];
        for (unsigned int t = 0; t < triCount; ++t) {
            // Four bytes per triangle: three vertex numbers local to this detail mesh, then edge
            // flags, which are skipped. With baseVert 10, the numbers 0, 2, 1 become 10, 12, 11.
            const unsigned char* tri = &d.tris[(baseTri + t) * 4];
            for (int k = 0; k < 3; ++k)
                m_indices.push_back(baseVert + tri[k]);
        }
    }
    m_polygonCount = static_cast<std::size_t>(r.poly->npolys);
    m_lastBakeMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    log::Info("Navigation mesh of '{}': {} polygons, {} triangles, {:.1f} ms", scene.name(), m_polygonCount,
              m_indices.size() / 3, m_lastBakeMs);
    return true;
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) const {
    // The negated test turns away NaN as well as negative distances.
    if (m_impl->query == nullptr || !(maxDistance >= 0))
        return std::nullopt;
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3] = {0, 0, 0};
    // Detour reports success with a zero reference when no polygon lies in the box, so both are
    // checked.
    if (dtStatusFailed(m_impl->query->findNearestPoly(center, extents, &m_impl->filter, &ref, nearest)) ||
        ref == 0) {
        return std::nullopt;
    }
    const glm::vec3 found(nearest[0], nearest[1], nearest[2]);
    // The search volume is a box with half-size maxDistance, whose corners reach farther than
    // that. For 1 m, a hit offset by (0.9, 0.9, 0) is inside the box but about 1.27 m away, and is
    // rejected.
    if (glm::distance(found, point) > maxDistance)
        return std::nullopt;
    return found;
}

}  // namespace engine
