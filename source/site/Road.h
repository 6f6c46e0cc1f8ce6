// Road: a road of the site plan. Here: the class, its identity and its
// flag word (bit 0x2: a road of the first class, bit 0x10: of the second
// class). Its geometry, record and behaviour belong to the site subsystem
// and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

namespace TerrainSpace
{
class Road : public lobject
{
public:
    static constexpr int16_t typeId = 209;
    static constexpr uint32_t firstClassFlag = 0x2;
    static constexpr uint32_t secondClassFlag = 0x10;

    Road();
    ~Road() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    uint32_t getRoadFlags() const { return mRoadFlags; }
    void setRoadFlags(uint32_t flags) { mRoadFlags = flags; }

private:
    uint32_t mRoadFlags = 0;
};
} // namespace TerrainSpace
