#include "Wall/Wall.h"

#include "error/NotBuilt.h"

namespace
{
constexpr int32_t wallChildCount = 3;
} // namespace

QV_DEFINE_ACCEPT(Wall, lobject)

Wall::Wall() = default;

Wall::Wall(const Wall& other) : lobject(other)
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

cirWall_v11::cirWall_v11() = default;

cirWall_v11::~cirWall_v11() = default;
