// Terrain: the ground of the site plan. Only what the floors ask of it is
// declared here so far; its state, record and behaviour come with the
// site subsystem.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;
class Location;

namespace TerrainSpace
{
class Terrain : public lobject
{
public:
    static constexpr int16_t typeId = 95;

    Terrain();
    ~Terrain() override;

    int16_t which() const override { return typeId; }
    // The ground's height at a plan point.
    double getElevation(const Location& point) const;
};

// The terrain follows a change of the document's foundation.
void foundationChanged(Document& document);
} // namespace TerrainSpace
