#include "render3d/Face.h"

#include <utility>

#include "error/NotBuilt.h"

namespace
{
Face::Maker& installedMaker()
{
    static Face::Maker maker;
    return maker;
}
}

std::unique_ptr<Face> Face::make(size_t vertexCount)
{
    const Maker& maker = installedMaker();
    if (!maker)
        QV_NOT_BUILT("Face::Face");
    return maker(vertexCount);
}

Face::Maker Face::setMaker(Maker maker)
{
    Maker previous = std::move(installedMaker());
    installedMaker() = std::move(maker);
    return previous;
}

AdjacencyMaterialInformation& Face::makeAdjacencyMaterialInformation()
{
    if (!adjacency)
        adjacency = std::make_unique<AdjacencyMaterialInformation>();
    return *adjacency;
}
