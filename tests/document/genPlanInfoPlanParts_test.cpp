// The backdrop, the framing colours and the materials-list files of the
// plan-wide defaults: their records, and the forms older plan files keep
// them in.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "document/genPlanInfo.h"
#include "document/genPlanInfoBodies.h"
#include "error/MessagingSystem.h"
#include "images/Backdrop.h"
#include "materials/MaterialObject.h"
#include "materials/materialsListFileRecord.h"
#include "objectmodel/baseIOStream.h"
#include "Platform/framingColorRecord.h"

namespace
{
namespace L = genPlanInfoLegacy;
using B = genPlanInfoBody;

std::vector<unsigned char> written(const std::function<void(baseIOStream&)>& write)
{
    memoryBufferIOStream stream;
    write(stream);
    return stream.getData();
}

void fill(memoryBufferIOStream& stream, const std::vector<unsigned char>& bytes)
{
    stream.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
}
} // namespace

TEST(BackdropRecord, StoresNameFlagAndAngles)
{
    Backdrop empty;
    EXPECT_EQ(empty.getImageFileName(), "");
    EXPECT_FALSE(empty.isSpherical());
    EXPECT_EQ(empty.getHorizontalAngle(), 360);
    EXPECT_EQ(empty.getVerticalAngle(), 360);
    // An empty name is a zero length and the zero byte.
    EXPECT_EQ(written([&](baseIOStream& s) { empty.write(s); }),
              (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0x68, 1, 0, 0, 0x68, 1, 0, 0}));

    Backdrop sky;
    sky.setImageFileName("sky.jpg", false);
    sky.setSpherical(true);
    sky.setAngles(270, 120);
    const std::vector<unsigned char> bytes = written([&](baseIOStream& s) { sky.write(s); });
    ASSERT_EQ(bytes.size(), 4u + 8 + 1 + 4 + 4);
    EXPECT_EQ(bytes[4], 's');
    EXPECT_EQ(bytes[11], 0);
    EXPECT_EQ(bytes[12], 1);

    memoryBufferIOStream stream;
    fill(stream, bytes);
    Backdrop read;
    read.read(stream);
    EXPECT_EQ(read, sky);
    EXPECT_EQ(read.imageFile().getKind(), Backdrop::fileKind);

    // An empty name read back leaves no picture.
    memoryBufferIOStream none;
    fill(none, written([&](baseIOStream& s) { empty.write(s); }));
    read.read(none);
    EXPECT_FALSE(read.imageFile().isValid());
    EXPECT_EQ(read, empty);
}

TEST(BackdropRecord, EqualityAndCopies)
{
    Backdrop a;
    a.setImageFileName("hills.png", false);
    a.setAngles(360, 180);
    const std::vector<std::pair<const char*, std::function<void(Backdrop&)>>> changes = {
        {"vertical angle", [](Backdrop& b) { b.setAngles(360, 179); }},
        {"horizontal angle", [](Backdrop& b) { b.setAngles(359, 180); }},
        {"spherical", [](Backdrop& b) { b.setSpherical(true); }},
        {"file", [](Backdrop& b) { b.setImageFileName("lake.png", false); }},
        {"no file", [](Backdrop& b) { b.setImageFileName("", false); }},
    };
    for (const auto& [name, change] : changes) {
        Backdrop b(a);
        ASSERT_EQ(b, a) << name;
        change(b);
        EXPECT_NE(b, a) << name;
    }
    // Copies share the file-list entry; the last holder releases it.
    Backdrop copy(a);
    EXPECT_EQ(copy.imageFile().getIndex(), a.imageFile().getIndex());
    const int32_t uses = copy.imageFile().getEntry()->mUseCount;
    {
        Backdrop third;
        third = a;
        EXPECT_EQ(third.imageFile().getEntry()->mUseCount, uses + 1);
    }
    EXPECT_EQ(copy.imageFile().getEntry()->mUseCount, uses);

    // The picture file is handed on with the object's materials.
    MaterialTransferRecord record;
    Backdrop local;
    local.setImageFileName("", false);
    local.transferMaterials(record, nullptr);
    EXPECT_TRUE(record.collectedFiles().empty());
}

TEST(BackdropRecord, ALayoutTakesNoBackdrop)
{
    ScopedMessageMode logOnly(modeLogOnly);
    genPlanInfo layout(nullptr, true);
    const size_t from = MessagingSystem::instance().history().size();
    layout.setBackdropFileName("/pictures/sky.jpg");
    EXPECT_EQ(layout.backdropFileName(), "");
    ASSERT_GT(MessagingSystem::instance().history().size(), from);
    EXPECT_EQ(MessagingSystem::instance().history().back().mCode, 88765);

    genPlanInfo plan(nullptr, false);
    plan.setBackdropFileName("/pictures/sky.jpg");
    EXPECT_EQ(plan.backdropFileName(), "/pictures/sky.jpg");
}

TEST(FramingColorRecord, StoresColourFlagsAndMap)
{
    framingColorRecord record;
    record.setColor(rgbColor(10, 20, 30));
    record.setFlag(0, true);
    record.setFlag(3, true);
    record.setValue(6, 9);
    record.setValue(-2, 255);
    memoryBufferIOStream stream;
    fill(stream, written([&](baseIOStream& s) { record.write(s); }));
    framingColorRecord read;
    read.read(stream);
    EXPECT_EQ(read, record);
    EXPECT_EQ(read.getValue(-2), 255);
    EXPECT_EQ(stream.tell(), stream.size());

    // setColor takes only the components of a colour that stands for the
    // default colour.
    framingColorRecord fromDefault;
    fromDefault.setColor(rgbDefaultColor(1, 2, 3));
    EXPECT_EQ(fromDefault.getColor().red, 1);
    EXPECT_FALSE(fromDefault.getColor().isDefault());
}

TEST(FramingColorRecord, RefusesDamagedRecords)
{
    framingColorRecord record;
    record.setValue(1, 2);
    const std::vector<unsigned char> good = written([&](baseIOStream& s) { record.write(s); });
    struct Case
    {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    const std::vector<Case> cases = {
        {"later form", [](std::vector<unsigned char>& b) { b[0] = 2; }},
        {"form 0", [](std::vector<unsigned char>& b) { b[0] = 0; }},
        {"count past the end", [](std::vector<unsigned char>& b) { b[9] = 3; }},
        {"huge count", [](std::vector<unsigned char>& b) { b[12] = 0x7F; }},
        {"cut short", [](std::vector<unsigned char>& b) { b.pop_back(); }},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        c.damage(bytes);
        memoryBufferIOStream stream;
        fill(stream, bytes);
        framingColorRecord read;
        EXPECT_THROW(read.read(stream), baseIOStream::exception) << c.name;
        EXPECT_EQ(read, framingColorRecord()) << c.name << ": a refused record changes nothing";
    }
}

TEST(MaterialsListFileRecord, FindsListsByFileNameAndStoresThem)
{
    materialsListFileRecord record;
    EXPECT_EQ(record.addFile("/lists/a.mls"), 0);
    EXPECT_EQ(record.addFile("/lists/b.mls"), 1);
    EXPECT_EQ(record.addFile("/lists/a.mls"), 0);
    EXPECT_EQ(record.addFile(""), -1);
    EXPECT_EQ(record.findByFileName("/lists/b.mls"), 1);
    EXPECT_EQ(record.findByFileName("/lists/c.mls"), -1);

    memoryBufferIOStream stream;
    fill(stream, written([&](baseIOStream& s) { record.write(s); }));
    materialsListFileRecord read;
    read.read(stream);
    EXPECT_EQ(read, record);
    EXPECT_TRUE(read.removeFile("/lists/a.mls"));
    EXPECT_FALSE(read.removeFile("/lists/a.mls"));
    EXPECT_EQ(read.findByFileName("/lists/b.mls"), 0);

    // A count the record cannot hold.
    std::vector<unsigned char> bytes = written([&](baseIOStream& s) { record.write(s); });
    bytes[2] = 200;
    memoryBufferIOStream damaged;
    fill(damaged, bytes);
    EXPECT_THROW(read.read(damaged), baseIOStream::exception);
}

// The parts as older plan files keep them, through the hooks the record
// reader calls.
TEST(GenPlanInfoPlanParts, OlderFilesKeepThemInTheRecord)
{
    genPlanInfo info(nullptr, false);
    info.framingColours.setValue(0, 5);
    info.framingColours.setValue(6, 7);

    // Before 1502: the colour in the colour form of the version (a pad
    // byte before 1028).
    memoryBufferIOStream colour(1000);
    fill(colour, {40, 50, 60, 0});
    colour.setVersion(1000);
    genPlanInfoBodies::read(B::framingColours, info, colour, L::framingLegacyColour);
    EXPECT_EQ(colour.tell(), 4);
    EXPECT_EQ(info.framingColours.getColor().green, 50);

    struct Word
    {
        int16_t word;
        std::array<bool, 4> flags;
        uint8_t entry0;
        uint8_t entry6;
        bool spherical;
    };
    const std::vector<Word> words = {
        {0x0000, {false, false, false, false}, 0, 0, false},
        {0x0004, {true, false, false, false}, 0, 0, false},
        {0x0008, {false, true, false, false}, 0, 0, false},
        {0x0002, {false, false, true, false}, 0, 7, false},
        {0x0010, {false, false, true, false}, 5, 0, false},
        {0x0040, {false, false, false, true}, 0, 0, false},
        {0x0020, {false, false, false, false}, 0, 0, true},
        {0x007E, {true, true, true, true}, 5, 7, true},
    };
    memoryBufferIOStream none;
    for (const Word& w : words) {
        SCOPED_TRACE(w.word);
        info.framingColours.setValue(0, 5);
        info.framingColours.setValue(6, 7);
        info.legacyFlagWord = w.word;
        genPlanInfoBodies::read(B::framingColours, info, none, L::framingFlagWord);
        genPlanInfoBodies::read(B::backdrop, info, none, L::backdropVisibleFromWord);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(info.framingColours.getFlag(i), w.flags[i]) << i;
        EXPECT_EQ(info.framingColours.getValue(0), w.entry0);
        EXPECT_EQ(info.framingColours.getValue(6), w.entry6);
        EXPECT_EQ(info.backdrop.isSpherical(), w.spherical);
    }

    // Before 168 the colour is the default framing colour and the flags
    // clear; up to 186 the third flag is set.
    genPlanInfoBodies::read(B::framingColours, info, none, L::framingReset);
    EXPECT_FALSE(info.framingColours.getColor().rgbDiffers(framingColorRecord::defaultFramingColor()));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(info.framingColours.getFlag(i));
    genPlanInfoBodies::read(B::framingColours, info, none, L::framingThirdFlag);
    EXPECT_TRUE(info.framingColours.getFlag(2));

    // Before 476 the backdrop's flag is clear.
    genPlanInfoBodies::read(B::backdrop, info, none, L::backdropHidden);
    EXPECT_FALSE(info.backdrop.isSpherical());
}

TEST(GenPlanInfoPlanParts, CurrentBodiesRoundTripThroughTheHooks)
{
    genPlanInfo info(nullptr, false);
    info.setBackdropFileName("/pictures/dusk.png");
    info.backdrop.setAngles(90, 45);
    info.framingColours.setFlag(1, true);
    info.framingColours.setValue(3, 4);
    info.materialsListFile.addFile("/lists/garage.mls");

    memoryBufferIOStream stream;
    for (B body : {B::framingColours, B::backdrop, B::materialsListFile})
        genPlanInfoBodies::write(body, info, stream);
    stream.seek(0);
    genPlanInfo read(nullptr, false);
    for (B body : {B::framingColours, B::backdrop, B::materialsListFile})
        genPlanInfoBodies::read(body, read, stream);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_EQ(read.backdrop, info.backdrop);
    EXPECT_EQ(read.framingColours, info.framingColours);
    EXPECT_EQ(read.materialsListFile, info.materialsListFile);
}
