#include "Wall/Wall.h"

#include "error/NotBuilt.h"

namespace
{
constexpr int32_t wallChildCount = 3;
// The default-object slot of the foundation wall prototype.
constexpr int32_t foundationWallSlot = 15;
constexpr uint32_t flagBit0 = 1u << 0;
constexpr uint32_t flagBit3 = 1u << 3;
constexpr uint32_t flagBit10 = 1u << 10;
} // namespace

QV_DEFINE_ACCEPT(Wall, lobject)

Wall::Wall() = default;

Wall::Wall(const Wall& other)
    : lobject(other), mKindFlags(other.mKindFlags), mKindByte(other.mKindByte),
      mOptionBytes{other.mOptionBytes[0], other.mOptionBytes[1]}, mNoLocate(other.mNoLocate),
      mNoRoomDefinition(other.mNoRoomDefinition), mOptionFlag118(other.mOptionFlag118),
      mOptionFlag120(other.mOptionFlag120), mOptionFlag121(other.mOptionFlag121)
{
}

Wall::~Wall() = default;

int16_t Wall::which() const
{
    return typeId;
}

baseIOStream& Wall::read(baseIOStream&)
{
    QV_NOT_BUILT("Wall::read");
}

baseIOStream& Wall::write(baseIOStream&) const
{
    QV_NOT_BUILT("Wall::write");
}

lobject* Wall::copy() const
{
    QV_NOT_BUILT("Wall::copy");
}

int32_t Wall::getChildCount() const
{
    return wallChildCount;
}

int32_t Wall::getHelpTopicId() const
{
    QV_NOT_BUILT("Wall::getHelpTopicId");
}

uint8_t Wall::getOptionByte(int32_t index) const
{
    return index == 0 || index == 1 ? mOptionBytes[index] : 0;
}

void Wall::setOptionByte(int32_t index, uint8_t value)
{
    if (index == 0 || index == 1)
        mOptionBytes[index] = value;
}

void Wall::upgradeLegacyDefaultFlags(int32_t defaultSlot)
{
    setOptionByte(0, 1);
    if (defaultSlot == foundationWallSlot) {
        setOptionByte(1, 1);
        mKindFlags = (mKindFlags & ~(flagBit0 | flagBit3)) | flagBit10;
    } else {
        mKindFlags |= flagBit3;
    }
}

void Wall::forEachOpening(const std::function<void(lobject&)>&)
{
    QV_NOT_BUILT("Wall::forEachOpening");
}

std::vector<std::shared_ptr<WallVertex>> Wall::getOutlineVertices() const
{
    QV_NOT_BUILT("Wall::getOutlineVertices");
}

cirWall_v11::cirWall_v11() = default;

cirWall_v11::~cirWall_v11() = default;

bool Wall::hasLowerWall() const
{
    QV_NOT_BUILT("Wall::hasLowerWall");
}

void Wall::moveHeightSegmentStarts(int32_t, double)
{
    QV_NOT_BUILT("wallHeightSegment::setStart");
}

void Wall::collectChildObjects(std::vector<lobject*>&) const
{
    QV_NOT_BUILT("Wall::collectChildObjects");
}

void Wall::addFloorReference(std::list<std::unique_ptr<lobject>>&, int32_t) const
{
    QV_NOT_BUILT("Wall::addFloorReference");
}

bool Wall::isKeptOutOfExtent() const
{
    QV_NOT_BUILT("Wall::isKeptOutOfExtent");
}

double Wall::getSignedDistance(const Location&) const
{
    QV_NOT_BUILT("Wall::getSignedDistance");
}

double Wall::getSurfaceOffset(int16_t, int32_t) const
{
    QV_NOT_BUILT("Wall::getSurfaceOffset");
}

bool Wall::isSegmentAlong(const Segment2D&, double) const
{
    QV_NOT_BUILT("Wall::isSegmentAlong");
}

double Wall::getOverlapLength(const Segment2D&) const
{
    QV_NOT_BUILT("Wall::getOverlapLength");
}
