// A flat polygon of the 3D model: its vertices in order, its plane and its
// place in the face store of its floor.
//
// The face record and its operations belong to the 3D model. Until that
// module is in place this is the interface the geometry code relies on: the
// fields it reads and writes, the operations it calls, and a maker through
// which the 3D model supplies the real face. Making a face before a maker is
// installed fails as "not built".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/Direction3.h"
#include "geometry/Location3.h"
#include "geometry/transform3.h"

// How a material pattern lies on one face: the pattern plane (axes and an
// optional rotation) and the offsets that make it join the face's
// neighbours of the same material.
struct AdjacencyMaterialInformation
{
    int16_t usesPlaneTransform = 0;
    int16_t axisU = 1;
    int16_t axisV = 2;
    transform3 transform;
    double offsetU = 0.0;
    double offsetV = 0.0;
    // (u + offsetU, v + offsetV) of each vertex.
    std::vector<std::pair<double, double>> planeCoords;
};

class Face
{
public:
    virtual ~Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // A new face of n vertices (all (0, 0, 0)) with zeroed attributes, made
    // by the installed maker.
    static std::unique_ptr<Face> make(size_t vertexCount);
    using Maker = std::function<std::unique_ptr<Face>(size_t vertexCount)>;
    // Installs the maker (null removes it); returns the previous one.
    static Maker setMaker(Maker maker);

    size_t getVertexCount() const { return vertices.size(); }
    // Vertex i; an index not below the vertex count throws std::out_of_range.
    const Location3& vertexAt(size_t i) const { return vertices.at(i); }
    // Sets vertex i with the same bounds check.
    void setVertex(size_t i, const Location3& point) { vertices.at(i) = point; }

    // The bounds and the plane (unit normal with length 1, or 0 for a
    // degenerate face) from the vertices.
    virtual void computeBoundsAndPlane() = 0;
    // Reverses the order of the vertices and of the per-vertex data, drops
    // the derived data and recomputes bounds and plane.
    virtual void reverse() = 0;

    // The 3D vertices, in plan units.
    std::vector<Location3> vertices;
    // Index of the face in its store's face list; -1 when not in a store.
    int32_t faceId = -1;
    // Floor number of the store that holds the face.
    int32_t floorNumber = 0;
    // Unit plane normal with length 1 (0 for a degenerate face).
    Direction3 normal;
    // Index into the plan's material table; negative for none.
    int16_t materialIndex = -1;
    // Per edge (from vertex i to i + 1): the index of the neighbouring face
    // in the scene's face list, -1 for none.
    std::vector<int32_t> neighbours;

    // ---- the material pattern on the face ------------------------------------
    uint8_t patternEnabled = 0;
    uint8_t patternRotated = 0;
    uint8_t patternCalculated = 0;
    uint8_t patternMirrored = 0;
    bool getPatternCalculated() const { return patternCalculated != 0; }
    // The pattern placement; null until made.
    AdjacencyMaterialInformation* getAdjacencyMaterialInformation() { return adjacency.get(); }
    const AdjacencyMaterialInformation* getAdjacencyMaterialInformation() const { return adjacency.get(); }
    // The placement, made (with default values) when missing.
    AdjacencyMaterialInformation& makeAdjacencyMaterialInformation();

protected:
    explicit Face(size_t vertexCount)
        : vertices(vertexCount), normal(0.0, 0.0, 0.0, 0.0, true), neighbours(vertexCount, -1)
    {
    }

private:
    std::unique_ptr<AdjacencyMaterialInformation> adjacency;
};
