#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/DoubleRect.h"
#include "geometry/DraftUnits.h"
#include "materials/matDesc.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "support/RecordingContext.h"
#include "support/TestFolders.h"

namespace
{
matDesc richMaterial()
{
    matDesc m;
    m.mName = "Red Brick";
    m.mTableIndex = 51;
    m.setBlend(true);
    m.mCategory = 4;
    m.mColor = rgbColor(180, 40, 30);
    m.mType = matDesc::brick;
    m.mPatternColor = rgbColor(10, 20, 30);
    m.mPatternWeight = 3;
    m.mUnitLength = 40;
    m.mUnitWidth = 128;
    m.mThickness = 56;
    m.mJointWidth = 6;
    m.mStripCount = 1;
    m.mPatternAngle = 15;
    m.mTextureScaleX = 36.5;
    m.mTextureScaleY = 0.0;
    m.mPatternName = patternName("Bond", "");
    m.mPatternScale = 1.25;
    m.mTransparency = 20;
    m.mShadeStep = 40;
    m.mSurfaceOptionA = 1;
    m.mSurfaceOptionB = 2;
    m.mSurfaceOptionC = 3;
    m.mBumpEnabled = 1;
    m.mBumpAmount = 4.5;
    m.mTextureAngle = 90;
    m.mTextureOffsetX = 1.5;
    m.mPatternOffsetY = -2.5;
    m.mDxfCode = "BRK01";
    m.mTextureFile.assign("/textures/brick.jpg", textureFileKind);
    m.mBumpFile.assign("/textures/brick_bump.jpg", textureFileKind);
    m.setManufacturerKey(77);
    m.mExtra = std::make_unique<edgeListRecord>();
    m.mExtra->first = 5;
    m.mExtra->edges.push_back(Edge3D::fromPoints({0, 0, 0}, {1, 1, 1}));
    m.mFirstText = "Catalogue";
    m.mSecondText = "Brick";
    m.mTextSet = {"a", "b"};
    m.mNumberSet = {3, 9};
    return m;
}

// A material record of an older version, written field by field from the
// record layout (versions 300 and above).
std::vector<unsigned char> oldRecord(int32_t v, const std::string& name, double scaleX)
{
    memoryBufferIOStream s(v);
    if (v >= 1017) {
        s.writeString("");
        if (v >= 1087 && v <= 1211)
            s.writeString("");
        s.writeString("");
        s.write4(0);
        s.writeString("");
        s.writeString("");
        s.write4(0);
        s.write4(0);
        s.write4(0);
        if (v > 1265)
            s.write4(0);
        else
            s.write4(0);
    }
    if (v >= 964) {
        s.writeString(name);
    } else {
        s.write2(static_cast<int16_t>(name.size()));
        s.writeBytes(name.c_str(), static_cast<uint32_t>(name.size() + 1));
    }
    s.write2(12);                       // table index
    if (v < 1275)
        s.write2(0);                    // reserved
    s.writeValue<uint16_t>(1);          // flags
    s.write2(2);                        // category
    for (int i = 0; i < 2; ++i) {
        s.write1(100);
        s.write1(110);
        s.write1(120);
        if (v < 1028)
            s.write1(0);
    }
    if (v >= 1275)
        s.writeValue<uint16_t>(1);
    s.write1(matDesc::tile);
    s.write2(16);
    s.write2(32);
    s.write2(8);
    s.write2(2);
    s.write1(0);
    s.write2(45);
    if (v >= 1274) {
        s.writeString("T1");
    } else {
        const char code[6] = {'T', '1', 0, 0, 0, 0};
        s.writeBytes(code, 6);
    }
    if (v >= 303)
        s.writeString("");
    else
        s.write4(1);
    if (v >= 900) {
        s.write8(scaleX);
        s.write8(10.0);
    } else {
        s.write4(static_cast<float>(scaleX));
        s.write4(10.0f);
    }
    if (v >= 521)
        s.write1(0);
    else
        s.write4(0);
    if (v >= 900)
        s.write8(2.0);
    else
        s.write4(2.0f);
    for (uint8_t b : {50, 51, 52, 53, 54, 55})
        s.write1(b);
    if (v >= 228)
        s.write1(25);
    if (v >= 484) {
        s.writeString("");
        s.write1(1);
        if (v < 540)
            s.write2(0);
        s.write1(1);
        s.write1(1);
        if (v >= 900)
            s.write8(3.0);
        else
            s.write4(3.0f);
    }
    if (v >= 540)
        s.write1(1);
    if (v >= 620)
        s.write2(30);
    if (v >= 1080)
        for (double d : {1.0, 2.0, 3.0, 4.0})
            s.write8(d);
    if (v >= 1212)
        s.write1(0);
    if (v >= 1311)
        s.write1(0);
    return s.getData();
}

matDesc readAt(int32_t v, const std::vector<unsigned char>& bytes, int64_t* consumed = nullptr)
{
    memoryBufferIOStream s(v);
    s.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    matDesc m;
    m.read(s);
    if (consumed)
        *consumed = s.tell();
    return m;
}
} // namespace

TEST(MaterialsMatDesc, NewMaterialDefaults)
{
    const matDesc m;
    EXPECT_FALSE(m.mColor.rgbDiffers(rgbColor(255, 255, 255)));
    EXPECT_EQ(m.mType, matDesc::area);
    EXPECT_EQ(m.mTextureScaleX, 20.0);
    EXPECT_EQ(m.mTextureScaleY, 20.0);
    EXPECT_EQ(m.getBrightnessPreset(), 1);
    EXPECT_EQ(m.getShininessPreset(), 1);
    EXPECT_EQ(m.mTransparency, 0);
    EXPECT_EQ(m.mShadeStep, 31);
    EXPECT_EQ(m.mCategory, -1);
    EXPECT_EQ(m.which(), 57);
    EXPECT_FALSE(m.drawsSurfacePattern());
}

TEST(MaterialsMatDesc, PresetsMatchWithinOne)
{
    matDesc m;
    struct Case
    {
        uint8_t ambient, diffuse;
        int32_t preset;
    };
    for (const Case c : {Case{61, 59, 1}, Case{62, 60, 3}, Case{30, 31, 0}, Case{80, 79, 2}, Case{0, 0, 3}}) {
        m.mAmbient = c.ambient;
        m.mDiffuse = c.diffuse;
        EXPECT_EQ(m.getBrightnessPreset(), c.preset) << int(c.ambient) << "," << int(c.diffuse);
    }
    m.setShininessPreset(2);
    EXPECT_EQ(m.mSpecular, 60);
    EXPECT_EQ(m.mShininess, 80);
    m.setShininessPreset(3); // changes nothing
    EXPECT_EQ(m.getShininessPreset(), 2);
    m.setEmissionPreset(2);
    EXPECT_EQ(m.mEmission, 50);
}

TEST(MaterialsMatDesc, ShadingDarkensLevelsOneToSeven)
{
    matDesc m;
    m.mColor = rgbColor(200, 100, 0);
    EXPECT_FALSE(m.getShadedColor(0).rgbDiffers(m.mColor));
    EXPECT_FALSE(m.getShadedColor(8).rgbDiffers(m.mColor));
    const rgbColor level7 = m.getShadedColor(7);
    EXPECT_EQ(level7.red, 145);
    EXPECT_EQ(level7.green, 100 - 27);
    EXPECT_EQ(level7.blue, 0);
    m.mShadeStep = 0;
    EXPECT_FALSE(m.getShadedColor(7).rgbDiffers(m.mColor));
}

TEST(MaterialsMatDesc, SurfacePatternTypesAndSizes)
{
    matDesc m;
    for (int type = 0; type < 25; ++type) {
        m.mType = static_cast<uint8_t>(type);
        const bool flat = type == 0 || type == 3 || type == 4 || type == 5 || type == 6 || type == 7 || type == 10;
        EXPECT_EQ(m.drawsSurfacePattern(), !flat) << type;
    }
    DraftUnitsScope imperial(false);
    EXPECT_EQ(m.getWallUnitLength(), 192); // 256 x 12 x 0.0625
    EXPECT_EQ(m.getThickness(), 24);
    {
        DraftUnitsScope metric(true);
        EXPECT_EQ(m.getWallUnitLength(), 338); // round(450 x 0.75)
        EXPECT_EQ(m.getThickness(), 38);
    }
    m.mName = "1/2\" DryWall";
    EXPECT_TRUE(m.isDrywall());
    m.mName = "Sheetrock panel";
    EXPECT_TRUE(m.isDrywall());
    m.mName = "Plaster";
    EXPECT_FALSE(m.isDrywall());
}

TEST(MaterialsMatDesc, EqualityIgnoresFoldersCodeAndIndex)
{
    const matDesc a = richMaterial();
    matDesc b = a;
    EXPECT_TRUE(a.equals(b));
    b.mTextureFile.assign("/elsewhere/BRICK.jpg", textureFileKind);
    EXPECT_FALSE(a.equals(b)); // titles differ in case
    b.mTextureFile.assign("/elsewhere/brick.png", textureFileKind);
    EXPECT_TRUE(a.equals(b));
    b.mDxfCode = "ZZ";
    b.mTableIndex = 3;
    EXPECT_TRUE(a.equals(b));
    b.mSurfaceOptionC = 9;
    EXPECT_FALSE(a.equals(b));
    matDesc c = a;
    c.mManufacturerKey.reset();
    EXPECT_FALSE(a.equals(c));
    matDesc d = a;
    d.mExtra->second = 1;
    EXPECT_FALSE(a.equals(d));
}

TEST(MaterialsMatDesc, CopiesOwnTheirParts)
{
    matDesc a = richMaterial();
    a.mPattern = std::make_unique<pattern>();
    a.mPattern->buildFillKind(6, 1, 1, 0);
    a.mOwnPattern = 1;
    std::unique_ptr<matDesc> copy(a.clone());
    ASSERT_NE(copy->mPattern, nullptr);
    EXPECT_NE(copy->mPattern.get(), a.mPattern.get());
    EXPECT_EQ(copy->mPattern->families, a.mPattern->families);
    EXPECT_TRUE(copy->mPatternName.isEmpty()); // own pattern: no name taken
    EXPECT_TRUE(copy->equals(matDesc(*copy)));
    a.mExtra->first = 99;
    EXPECT_EQ(copy->mExtra->first, 5);

    matDesc plain = richMaterial();
    std::unique_ptr<matDesc> named(plain.clone());
    EXPECT_EQ(named->mPatternName.name, "Bond");
    EXPECT_EQ(named->mPattern, nullptr);
}

TEST(MaterialsMatDesc, RecordRoundTripsAtTheCurrentVersion)
{
    ObjectFactory::ScopedRegistration patterns(pattern::typeId, &ObjectFactory::construct<pattern>);
    ObjectFactory::ScopedRegistration materials(matDesc::typeId, &ObjectFactory::construct<matDesc>);
    matDesc original = richMaterial();
    // The record keeps the material's own pattern, not a pattern name.
    original.mPatternName.clear();
    original.mPattern = std::make_unique<pattern>();
    original.mPattern->buildFillKind(15, 1, 1, 0);
    matDesc carried;
    carried.mName = "Mortar";
    carried.mTableIndex = 2;
    original.putCarried(carried);

    memoryBufferIOStream stream;
    writeObject(original, stream);
    stream.seek(0);
    std::unique_ptr<matDesc> copy(readMatDescObject(stream));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_TRUE(copy->equals(original));
    EXPECT_EQ(copy->mTableIndex, 51);
    EXPECT_EQ(copy->mDxfCode, "BRK01");
    EXPECT_EQ(copy->mOwnPattern, 1);
    ASSERT_NE(copy->mPattern, nullptr);
    EXPECT_EQ(copy->mPattern->families, original.mPattern->families);
    ASSERT_EQ(copy->carriedCount(), 1u);
    EXPECT_EQ(copy->getCarried(0)->mName, "Mortar");
}

TEST(MaterialsMatDesc, EmptyNameReadsAsNullMaterial)
{
    matDesc m = richMaterial();
    m.mName.clear();
    memoryBufferIOStream stream;
    m.write(stream);
    stream.seek(0);
    matDesc copy;
    copy.read(stream);
    EXPECT_EQ(copy.mNullMaterial, 1);
    {
        ScopedMessageMode logOnly(modeLogOnly);
        EXPECT_EQ(copy.getTextureFile(), "");
        EXPECT_EQ(copy.getBumpFile(), "");
        EXPECT_TRUE(copy.collectReferencedFiles().empty());
    }
    // Written back, a null material stores empty paths.
    copy.mTextureFile.assign("/t/x.jpg", textureFileKind);
    memoryBufferIOStream again;
    copy.write(again);
    again.seek(0);
    matDesc third;
    third.read(again);
    EXPECT_TRUE(third.mTextureFile.getName().empty());
}

TEST(MaterialsMatDesc, OlderRecordsByVersion)
{
    struct Case
    {
        int32_t version;
        double scaleX;
        double expectedScaleX;
        double bump;
        uint8_t optionB;
        int16_t textureAngle;
        double offset;
        uint16_t weight;
    };
    const Case cases[] = {
        {899, -3.0, 20.0, 3.0, 1, 30, 0.0, 0},
        {483, 12.5, 12.5, 1.0, 0, 0, 0.0, 0},
        {1079, 8.0, 8.0, 3.0, 1, 30, 0.0, 0},
        {1080, 8.0, 8.0, 3.0, 1, 30, 1.0, 0},
        {1300, 8.0, 8.0, 3.0, 1, 30, 1.0, 1},
        {500, 8.0, 8.0, 3.0, 0, 0, 0.0, 0},
        {302, 8.0, 8.0, 1.0, 0, 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        for (bool metric : {false, true}) {
            DraftUnitsScope units(metric);
            const std::vector<unsigned char> bytes = oldRecord(c.version, "Tile", c.scaleX);
            int64_t consumed = 0;
            const matDesc m = readAt(c.version, bytes, &consumed);
            EXPECT_EQ(consumed, static_cast<int64_t>(bytes.size())) << c.version;
            EXPECT_EQ(m.mName, "Tile");
            EXPECT_EQ(m.mTableIndex, 12);
            EXPECT_EQ(m.mType, matDesc::tile);
            EXPECT_EQ(m.mDxfCode, "T1");
            EXPECT_EQ(m.mPatternAngle, 45);
            EXPECT_EQ(m.mTextureScaleX, c.expectedScaleX) << c.version;
            EXPECT_EQ(m.mPatternScale, 2.0);
            EXPECT_EQ(m.mBumpAmount, c.bump) << c.version;
            EXPECT_EQ(m.mSurfaceOptionB, c.optionB);
            EXPECT_EQ(m.mTextureAngle, c.textureAngle);
            EXPECT_EQ(m.mPatternOffsetX, c.offset) << c.version;
            EXPECT_EQ(m.mPatternWeight, c.weight);
            EXPECT_EQ(m.mTransparency, 55);
            EXPECT_EQ(m.mUsesTexture, c.version < 303 ? 1 : 0);
        }
    }
}

TEST(MaterialsMatDesc, OversizedNameOfAMiddleVersionIsReportedAndConsumed)
{
    memoryBufferIOStream s(700);
    const std::string longName(70, 'x');
    s.write2(static_cast<int16_t>(longName.size()));
    s.writeBytes(longName.c_str(), static_cast<uint32_t>(longName.size() + 1));
    const std::vector<unsigned char> rest = oldRecord(700, "", 1.0);
    // Drop the empty name of the helper's record (2-byte length and zero).
    s.writeBytes(rest.data() + 3, static_cast<uint32_t>(rest.size() - 3));
    s.seek(0);
    MessagingSystem& messaging = MessagingSystem::instance();
    ScopedMessageMode logOnly(modeLogOnly);
    const size_t before = messaging.history().size();
    matDesc m;
    m.read(s);
    EXPECT_GT(messaging.history().size(), before);
    EXPECT_EQ(s.tell(), s.size());
    EXPECT_EQ(m.mTableIndex, 12);

    // A length beyond the record is damage.
    memoryBufferIOStream damaged(700);
    damaged.write2(30000);
    damaged.seek(0);
    matDesc n;
    EXPECT_THROW(n.read(damaged), baseIOStream::exception);
}

TEST(MaterialsMatDesc, OldestRecordIsConverted)
{
    const auto previous = matDesc::setPaletteSource(
        [](const basePlan*, int32_t index) { return rgbColor(static_cast<uint8_t>(index), 0, 0); });
    for (int32_t version : {150, 170, 186, 188}) {
        memoryBufferIOStream s(version);
        char name[32] = "Oak";
        s.writeBytes(name, 32);
        s.write2(9);
        s.write2(0);
        s.write1(0);
        s.write1(5);  // colour number
        s.write1(0);  // pattern colour: black
        s.write1(matDesc::flooring);
        s.write2(10);
        s.write2(20);
        s.write2(30);
        s.write2(4);
        s.write1(3);
        s.write1(0);
        s.write2(90);
        char code[6] = "OAK";
        s.writeBytes(code, 6);
        s.write4(0);
        s.write4(0.05f);
        s.write4(5.0f);
        if (version >= 161) {
            s.write4(0);
            s.write4(1);   // pattern marker
            s.write4(3.0f);
        }
        if (version >= 187)
            for (uint8_t b : {70, 71, 72, 73, 74, 75})
                s.write1(b);
        const int64_t end = s.tell();
        s.seek(0);
        matDesc m;
        m.read(s);
        EXPECT_EQ(s.tell(), end) << version;
        EXPECT_EQ(m.mName, "Oak");
        EXPECT_EQ(m.mDxfCode, "OAK");
        EXPECT_EQ(m.mColor.red, 5);
        EXPECT_FALSE(m.mPatternColor.rgbDiffers(rgbColor()));
        EXPECT_EQ(m.mTableIndex, 9);
        EXPECT_EQ(m.mJointWidth, 4);
        EXPECT_EQ(m.mStripCount, 3);
        EXPECT_EQ(m.mShadeStep, 31);
        EXPECT_EQ(m.mCategory, -1);
        EXPECT_EQ(m.mLegacyPatternMarker, version >= 161) << version;
        if (version <= 186) {
            EXPECT_EQ(m.mTextureScaleX, 20.0);
            EXPECT_EQ(m.getBrightnessPreset(), 1);
            EXPECT_EQ(m.mTransparency, 0);
        } else {
            EXPECT_EQ(m.mAmbient, 70);
            EXPECT_EQ(m.mTransparency, 75);
            EXPECT_FLOAT_EQ(static_cast<float>(m.mTextureScaleX), 0.05f);
        }
        EXPECT_EQ(m.mPatternScale, version >= 161 ? 3.0 : 1.0);
    }
    matDesc::setPaletteSource(previous);
}

TEST(MaterialsMatDesc, LegacyIndexUpgrade)
{
    struct Case
    {
        int32_t version;
        int16_t index, expected;
    };
    const Case cases[] = {{100, 46, 65}, {100, 45, 45},     {100, 255, -32768}, {150, 255, -32768},
                          {150, 100, 100}, {200, 255, 255}, {100, 199, 218},    {143, 200, 200}};
    for (const Case& c : cases)
        EXPECT_EQ(matDesc::upgradeLegacyIndex(c.index, c.version), c.expected) << c.version << " " << c.index;
}

TEST(MaterialsMatDesc, RelativeTexturePathAndImageCache)
{
    const std::filesystem::path folder = qvtest::freshFolder("matdesc_textures");
    std::filesystem::create_directories(folder / "Textures" / "Stone");
    const std::filesystem::path texture = folder / "Textures" / "Stone" / "Slate.jpg";
    std::ofstream(texture) << "x";
    std::ofstream(folder / "loose.jpg") << "x";

    matDesc m;
    m.setTextureFile(texture.string(), true);
    EXPECT_EQ(m.getRelativeTexturePath(), "/Textures/Stone/Slate.jpg");
    m.setTextureFile((folder / "loose.jpg").string(), false);
    EXPECT_EQ(m.getRelativeTexturePath(), (folder / "loose.jpg").string());
    EXPECT_FALSE(m.blendsTexture());
    m.setBlend(true);
    EXPECT_TRUE(m.blendsTexture());
    EXPECT_FALSE(m.hasCachedImage());
}

TEST(MaterialsMatDesc, TypeNamesComeFromTheStringList)
{
    EXPECT_EQ(materialTypeName(0), "framing");
    EXPECT_EQ(materialTypeName(12), "herringbone");
    EXPECT_EQ(materialTypeName(18), "stars");
}

TEST(MaterialsMatDesc, SwatchAreas)
{
    // Split: the picture takes the right half and the preview the left,
    // each shrunk by two pixels.
    const DoubleRect rect(10, 20, 110, 60);
    EXPECT_EQ(matDesc::swatchImageArea(rect, false), rect);
    EXPECT_EQ(matDesc::swatchImageArea(rect, true), DoubleRect(62, 22, 108, 58));
    EXPECT_EQ(matDesc::swatchPreviewArea(rect), DoubleRect(12, 22, 58, 58));

    struct Case
    {
        DoubleRect area;
        int32_t width, height;
        DoubleRect expected;
    };
    const Case cases[] = {
        // A wide picture keeps the full width.
        {{0, 0, 100, 80}, 200, 100, {0, 15, 100, 65}},
        // A tall picture in a wide area keeps the full height.
        {{0, 0, 100, 50}, 50, 100, {38, 0, 63, 50}},
        // Edges land on whole pixels.
        {{0, 0, 101, 50}, 3, 1, {0, 8, 101, 42}},
        // A square area and a picture without a size leave the area as it is.
        {{0, 0, 40, 40}, 300, 100, {0, 0, 40, 40}},
        {{0, 0, 100, 50}, 0, 100, {0, 0, 100, 50}},
        // A device rectangle stored bottom-up keeps its direction.
        {{0, 80, 100, 0}, 200, 100, {0, 65, 100, 15}},
    };
    for (const Case& c : cases) {
        const DoubleRect got = matDesc::fitSwatchToImage(c.area, c.width, c.height);
        EXPECT_EQ(got, c.expected) << c.width << "x" << c.height << " gives (" << got.left << ", " << got.top
                                   << ", " << got.right << ", " << got.bottom << ")";
    }
    EXPECT_EQ(matDesc::thumbnailPathFor("/tex/Stone/Slate.jpg"), "/tex/Stone/Slate.thm");
    EXPECT_EQ(matDesc::thumbnailPathFor("Brick.tga"), "Brick.thm");
}

TEST(MaterialsMatDesc, SwatchAsksForWhatItShows)
{
    // Each case stops at the first piece of the images or pattern modules
    // it calls, which tells which way the swatch went.
    const std::filesystem::path folder = qvtest::freshFolder("matdesc_swatch");
    const std::filesystem::path texture = folder / "Slate.jpg";
    std::ofstream(texture) << "x";
    qvtest::RecordingContext ctx;
    const DoubleRect rect(0, 0, 64, 32);
    auto stopsAt = [&](matDesc& m, bool split) -> std::string {
        try {
            m.drawSwatch(ctx, rect, split);
        } catch (const NotBuiltError& error) {
            return error.what();
        }
        return "nothing";
    };

    matDesc plain;
    EXPECT_NE(stopsAt(plain, false).find("paintPatternPreview"), std::string::npos);

    matDesc textured;
    textured.setTextureFile(texture.string(), true);
    // Without a thumbnail file the archive check comes first.
    EXPECT_NE(stopsAt(textured, false).find("isArchiveEntryPath"), std::string::npos);
    // Split and blended swatches never look for a thumbnail.
    EXPECT_NE(stopsAt(textured, true).find("imageObj::load"), std::string::npos);
    textured.setBlend(true);
    EXPECT_NE(stopsAt(textured, false).find("imageObj::load"), std::string::npos);
    // A thumbnail beside the texture is loaded.
    textured.setBlend(false);
    std::ofstream(folder / "Slate.thm") << "x";
    EXPECT_NE(stopsAt(textured, false).find("imageObj::load"), std::string::npos);
}
