// The pattern plane of 3D faces: which coordinates act as a material
// pattern's u and v on a face, and the offsets that let the pattern run on
// without a seam from a face to its neighbours of the same material.
#pragma once

#include <cstddef>
#include <cstdint>

class Face;
class transform3;
class viewScene;

// Neighbour chains are followed this deep at most.
inline constexpr int32_t maxSurfaceMappingDepth = 200;

// The recursion depth of the mapping, shared by the process; every fill
// sets it to 0 first.
int32_t& surfaceMappingDepth();

// The axes (0 x, 1 y, 2 z) and the rotation of the face's pattern plane
// from its normal; sets the face's mirror byte.
void planeAxesFromNormal(Face* face, int16_t& axisU, int16_t& axisV, transform3& transform,
                         int16_t& usesTransform);

// The pattern mapping of a face, computed once and stored on the face,
// then carried on to its neighbours of the same material through the
// scene's face list. callingFace is null for the first call and the face
// a recursive call comes from otherwise.
void computeSurfacePatternMapping(viewScene* scene, Face* face, int16_t& axisU, int16_t& axisV,
                                  transform3& transform, int16_t& usesTransform, uint8_t& mirror,
                                  Face* callingFace);

// Coordinate axis of vertex i, through the transform (as a point) when
// asked; 0 without a face.
double faceVertexCoord(const Face* face, const transform3& transform, bool useTransform, size_t i, int16_t axis);
// Coordinate axis of the point, through the rotation of the transform when
// asked.
double pointCoord(double x, double y, double z, const transform3& transform, bool useTransform, int16_t axis);
// Largest and smallest vertex z: -DBL_MAX and DBL_MAX for a face without
// vertices, 0 without a face.
double faceMaxZ(const Face* face);
double faceMinZ(const Face* face);
