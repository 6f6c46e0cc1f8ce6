#include "layers/patterns/SurfPatUtil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "error/MessagingSystem.h"
#include "geometry/transform3.h"
#include "layers/patterns/pattern.h"
#include "render3d/Face.h"
#include "render3d/viewScene.h"

namespace
{
constexpr double mappingTol = 10.0 * DBL_EPSILON;

bool samePoint(const Location3& a, const Location3& b)
{
    return std::fabs(a.x - b.x) < mappingTol && std::fabs(a.y - b.y) < mappingTol &&
           std::fabs(a.z - b.z) < mappingTol;
}

void reportFailed(int32_t line, const char* condition)
{
    if (MessagingSystem::instance().reportAssertion("SurfPatUtil", line, -1, condition))
        breakIntoDebugger();
}

// Offsets from a vertex the two faces share; false when they share none.
bool offsetsFromSharedVertex(const Face& face, const AdjacencyMaterialInformation& own, const Face& calling,
                             const AdjacencyMaterialInformation& callingInfo, double& offsetU, double& offsetV)
{
    const bool flip = face.patternMirrored != calling.patternMirrored;
    const bool useTransform = own.usesPlaneTransform != 0;
    for (size_t i = 0; i < calling.getVertexCount() && i < callingInfo.planeCoords.size(); ++i) {
        for (size_t j = 0; j < face.getVertexCount(); ++j) {
            if (!samePoint(calling.vertexAt(i), face.vertexAt(j)))
                continue;
            double cu = callingInfo.planeCoords[i].first;
            const double cv = callingInfo.planeCoords[i].second;
            if (flip)
                cu = -cu;
            offsetU = cu - faceVertexCoord(&face, own.transform, useTransform, j, own.axisU);
            offsetV = cv - faceVertexCoord(&face, own.transform, useTransform, j, own.axisV);
            return true;
        }
    }
    return false;
}

// Offsets of a face stacked on (or under) the calling face: a vertex of one
// face's top lies above a vertex of the other's bottom at the same level.
bool offsetsFromStackedFaces(const Face& face, const AdjacencyMaterialInformation& own, const Face& calling,
                             const AdjacencyMaterialInformation& callingInfo, double& offsetU, double& offsetV)
{
    const double top = faceMaxZ(&face);
    const double bottom = faceMinZ(&face);
    const double callingTop = faceMaxZ(&calling);
    const double callingBottom = faceMinZ(&calling);
    const bool flip = face.patternMirrored != calling.patternMirrored;
    auto level = [](double a, double b) { return std::fabs(a - b) < patternTol; };
    for (size_t i = 0; i < calling.getVertexCount(); ++i) {
        const Location3& c = calling.vertexAt(i);
        for (size_t j = 0; j < face.getVertexCount(); ++j) {
            const Location3& f = face.vertexAt(j);
            if (std::fabs(c.x - f.x) >= mappingTol || std::fabs(c.y - f.y) >= mappingTol)
                continue;
            double z = 0.0;
            if (level(f.z, top) && level(c.z, callingBottom) && level(top, callingBottom))
                z = top;
            else if (level(f.z, bottom) && level(c.z, callingTop) && level(bottom, callingTop))
                z = bottom;
            else
                continue;
            double cu = pointCoord(f.x, f.y, z, callingInfo.transform, callingInfo.usesPlaneTransform != 0,
                                   callingInfo.axisU) +
                        callingInfo.offsetU;
            const double cv = pointCoord(f.x, f.y, z, callingInfo.transform, callingInfo.usesPlaneTransform != 0,
                                         callingInfo.axisV) +
                              callingInfo.offsetV;
            if (flip)
                cu = -cu;
            offsetU = cu - pointCoord(f.x, f.y, z, own.transform, own.usesPlaneTransform != 0, own.axisU);
            offsetV = cv - pointCoord(f.x, f.y, z, own.transform, own.usesPlaneTransform != 0, own.axisV);
            return true;
        }
    }
    return false;
}

void storeMapping(AdjacencyMaterialInformation& info, int16_t axisU, int16_t axisV, const transform3& transform,
                  int16_t usesTransform)
{
    info.usesPlaneTransform = usesTransform;
    info.axisU = axisU;
    info.axisV = axisV;
    info.transform = transform;
}
} // namespace

int32_t& surfaceMappingDepth()
{
    static int32_t depth = 0;
    return depth;
}

void planeAxesFromNormal(Face* face, int16_t& axisU, int16_t& axisV, transform3& transform, int16_t& usesTransform)
{
    if (face == nullptr)
        return;
    const PatternPlane plane = planeAxesFromNormal(face->normal.components());
    axisU = plane.axisU;
    axisV = plane.axisV;
    transform = plane.transform;
    usesTransform = plane.usesTransform ? 1 : 0;
    face->patternMirrored = plane.mirrored ? 1 : 0;
}

void computeSurfacePatternMapping(viewScene* scene, Face* face, int16_t& axisU, int16_t& axisV,
                                  transform3& transform, int16_t& usesTransform, uint8_t& mirror, Face* callingFace)
{
    mirror = 0;
    if (face == nullptr) {
        axisU = 1;
        axisV = 2;
        return;
    }
    if (face->getPatternCalculated() && face->getAdjacencyMaterialInformation() != nullptr) {
        const AdjacencyMaterialInformation& info = *face->getAdjacencyMaterialInformation();
        usesTransform = info.usesPlaneTransform;
        axisU = info.axisU;
        axisV = info.axisV;
        transform = info.transform;
        mirror = face->patternMirrored;
        return;
    }
    transform.setIdentity();
    usesTransform = 0;
    planeAxesFromNormal(face, axisU, axisV, transform, usesTransform);
    mirror = face->patternMirrored;

    if (callingFace != nullptr) {
        AdjacencyMaterialInformation& info = face->makeAdjacencyMaterialInformation();
        storeMapping(info, axisU, axisV, transform, usesTransform);
        info.offsetU = info.offsetV = 0.0;
        if (callingFace->materialIndex != face->materialIndex)
            return;
        const AdjacencyMaterialInformation* callingInfo = callingFace->getAdjacencyMaterialInformation();
        if (!callingFace->getPatternCalculated()) {
            reportFailed(218, "calling_adjacent_surf->getPatternCalculated()");
            return;
        }
        if (callingInfo == nullptr) {
            reportFailed(219, "calling_adjacent_surf->getAdjacencyMaterialInformation() != NULL");
            return;
        }
        double offsetU = 0.0;
        double offsetV = 0.0;
        if (!offsetsFromSharedVertex(*face, info, *callingFace, *callingInfo, offsetU, offsetV) &&
            !offsetsFromStackedFaces(*face, info, *callingFace, *callingInfo, offsetU, offsetV)) {
            face->patternCalculated = 0;
            return;
        }
        info.offsetU = offsetU;
        info.offsetV = offsetV;
    } else {
        if (face->patternEnabled == 0)
            return;
        AdjacencyMaterialInformation& info = face->makeAdjacencyMaterialInformation();
        storeMapping(info, axisU, axisV, transform, usesTransform);
        info.offsetU = info.offsetV = 0.0;
    }
    if (face->patternEnabled == 0)
        return;

    AdjacencyMaterialInformation& info = *face->getAdjacencyMaterialInformation();
    face->patternCalculated = 1;
    info.planeCoords.clear();
    for (size_t i = 0; i < face->getVertexCount(); ++i) {
        info.planeCoords.emplace_back(
            faceVertexCoord(face, info.transform, usesTransform != 0, i, axisU) + info.offsetU,
            faceVertexCoord(face, info.transform, usesTransform != 0, i, axisV) + info.offsetV);
    }

    if (scene == nullptr)
        return;
    int32_t& depth = surfaceMappingDepth();
    ++depth;
    const std::vector<Face*>& faces = scene->getFaceList();
    for (const int32_t index : face->neighbours) {
        if (index < 0 || static_cast<size_t>(index) >= faces.size())
            continue;
        Face* neighbour = faces[static_cast<size_t>(index)];
        if (neighbour == nullptr || neighbour == face || neighbour->getPatternCalculated())
            continue;
        AdjacencyMaterialInformation& neighbourInfo = neighbour->makeAdjacencyMaterialInformation();
        if (depth >= maxSurfaceMappingDepth)
            continue;
        int16_t u = 1;
        int16_t v = 2;
        transform3 t;
        int16_t flag = 0;
        uint8_t neighbourMirror = 0;
        computeSurfacePatternMapping(scene, neighbour, u, v, t, flag, neighbourMirror, face);
        storeMapping(neighbourInfo, u, v, t, flag);
        neighbour->patternMirrored = neighbourMirror;
    }
    --depth;
}

double faceVertexCoord(const Face* face, const transform3& transform, bool useTransform, size_t i, int16_t axis)
{
    if (face == nullptr)
        return 0.0;
    const Location3& p = face->vertexAt(i);
    return (useTransform ? transform.transformPoint(p) : p).getCoord(axis);
}

double pointCoord(double x, double y, double z, const transform3& transform, bool useTransform, int16_t axis)
{
    const Location3 p(x, y, z);
    return (useTransform ? transform.transformVector(p) : p).getCoord(axis);
}

double faceMaxZ(const Face* face)
{
    if (face == nullptr)
        return 0.0;
    double z = -DBL_MAX;
    for (const Location3& p : face->vertices)
        z = std::max(z, p.z);
    return z;
}

double faceMinZ(const Face* face)
{
    if (face == nullptr)
        return 0.0;
    double z = DBL_MAX;
    for (const Location3& p : face->vertices)
        z = std::min(z, p.z);
    return z;
}
