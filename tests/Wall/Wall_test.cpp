#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Wall/Wall.h"

TEST(WallKindState, PrototypesOfOlderPlansTakeTodaysFlags)
{
    struct Case
    {
        int32_t slot;
        uint32_t flagsBefore;
        uint32_t flagsAfter;
        uint8_t secondOption;
    };
    // Slot 15 (the foundation wall) loses bits 0 and 3 and gains bit 10 and
    // its second option byte; other wall prototypes gain bit 3 only.
    for (const Case& c : {Case{4, 0x1u, 0x9u, 0}, Case{23, 0x100u, 0x108u, 0}, Case{15, 0x9u, 0x400u, 1},
                          Case{15, 0x6002u, 0x6402u, 1}}) {
        Wall wall;
        wall.setKindFlags(c.flagsBefore);
        wall.upgradeLegacyDefaultFlags(c.slot);
        EXPECT_EQ(wall.getKindFlags(), c.flagsAfter) << c.slot;
        EXPECT_EQ(wall.getOptionByte(0), 1) << c.slot;
        EXPECT_EQ(wall.getOptionByte(1), c.secondOption) << c.slot;
    }
}

TEST(WallKindState, CopiesKeepTheKindAndOptionBytesWhichAreBounded)
{
    Wall wall;
    wall.setKindFlags(0x20000u);
    wall.setKindByte(3);
    wall.setOptionByte(1, 7);
    wall.setOptionByte(2, 9); // only bytes 0 and 1 exist
    wall.setOptionByte(-1, 9);
    EXPECT_EQ(wall.getOptionByte(2), 0);
    EXPECT_EQ(wall.getOptionByte(-1), 0);
    EXPECT_EQ(wall.getOptionByte(0), 0);

    // The options of the wall dialog are bytes of their own.
    wall.setNoLocate(1);
    wall.setNoRoomDefinition(2);
    wall.setOptionFlag118(3);
    wall.setOptionFlag120(4);
    wall.setOptionFlag121(5);
    EXPECT_EQ(wall.getOptionByte(0), 0);

    const Wall copy(wall);
    EXPECT_EQ((std::vector<int>{copy.getNoLocate(), copy.getNoRoomDefinition(), copy.getOptionFlag118(),
                                copy.getOptionFlag120(), copy.getOptionFlag121()}),
              (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(copy.getKindFlags(), 0x20000u);
    EXPECT_EQ(copy.getKindByte(), 3);
    EXPECT_EQ(copy.getOptionByte(1), 7);
    EXPECT_TRUE(copy.getElectricals().empty());
}
