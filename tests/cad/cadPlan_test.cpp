#include "cad/cadPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "../utility/DiagnosticsCapture.h"
#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "cad/CadPlanOwner.h"
#include "geometry/Segment2D.h"
#include <cmath>
#include <optional>

namespace
{
constexpr int16_t dimensionType = 24;
constexpr int16_t noteType = 25;
constexpr int16_t otherType = 26;

// Stand-ins for a dimension line, a note and some other object, each with
// one stored value.
template <int16_t Type>
class Valued : public lobject
{
public:
    explicit Valued(int32_t v = 0) : value(v) {}
    int16_t which() const override { return Type; }
    bool isStored() const override { return true; }
    baseIOStream& read(baseIOStream& stream) override { return stream.read4(value); }
    baseIOStream& write(baseIOStream& stream) const override { return stream.write4(value); }
    lobject* copy() const override { return new Valued(value); }
    int32_t value;
};

template <int16_t Type>
lobject* construct(Document*)
{
    return new Valued<Type>;
}

template <int16_t Type>
int32_t valueOf(const lobject* object)
{
    auto* typed = dynamic_cast<const Valued<Type>*>(object);
    return typed != nullptr ? typed->value : -1;
}

// The picture's body stands in as a 4-byte tag.
void writePictureTag(const cadPlan&, baseIOStream& stream)
{
    stream.write4(0x50494354);
}

void readPictureTag(cadPlan&, baseIOStream& stream)
{
    int32_t tag = 0;
    stream.read4(tag);
    if (tag != 0x50494354)
        throw baseIOStream::badData;
}

class CadPlanSheet : public ::testing::Test
{
protected:
    DraftUnitsScope units{false};
    ObjectFactory::ScopedRegistration dimension{dimensionType, &construct<dimensionType>};
    ObjectFactory::ScopedRegistration note{noteType, &construct<noteType>};
    ObjectFactory::ScopedRegistration other{otherType, &construct<otherType>};
    cadPlan::PictureBodyHooks previous = cadPlan::setPictureBodyHooks({&readPictureTag, &writePictureTag});

    void TearDown() override { cadPlan::setPictureBodyHooks(previous); }

    static void fill(cadPlan& sheet)
    {
        sheet.setCadPlanId(12);
        sheet.mGenInfoLength = 96;
        sheet.mGenInfoDouble = 2.5;
        sheet.mSaved = 1;
        sheet.mHasClipDistance = 1;
        sheet.mClipDistance = -120.0;
        sheet.mRenderTechnique = 7;
        sheet.mUseBspSorting = 1;
        sheet.mUseBspPanels = 0;
        sheet.mGenInfoByte = 9;
        sheet.mValue732 = -3;
        sheet.mValue736 = 4;
        sheet.mViewPoint = {1.0, 2.0, 3.0};
        sheet.mViewVector = {0.5, -0.5, 0.0};
        sheet.mFloorIndex = 2;
        sheet.mViewKind = 4;
        sheet.mCalloutDefaultValue = -2;
        sheet.mCalloutDefaultFlag = 1;
        sheet.setOption(0, true);
        sheet.setOption(77, true);
        sheet.setOption(127, true);
        sheet.setName("Section A");
        sheet.mTransformSet = 1;
        sheet.getOwnedList().push_back(new Valued<dimensionType>(1));
        sheet.getOwnedList().push_back(new Valued<dimensionType>(2));
        sheet.getLinkedObjectList().push_back(new Valued<noteType>(3));
    }

    static std::vector<unsigned char> ownFields(const cadPlan& sheet)
    {
        memoryBufferIOStream out;
        sheet.writeOwnFields(out);
        return out.getData();
    }
};
} // namespace

TEST_F(CadPlanSheet, SheetsOfADocumentAreNamedAndNumbered)
{
    Document document;
    cadPlan first(&document);
    cadPlan second(&document);
    EXPECT_EQ(first.getName(), "Cross Section 1");
    EXPECT_EQ(second.getName(), "Cross Section 2");
    EXPECT_EQ(first.getCadPlanId(), -1);
    EXPECT_EQ(first.which(), 80);
    EXPECT_EQ(first.mViewKind, 11);
    EXPECT_EQ(first.mRenderTechnique, 6);
    EXPECT_EQ(first.mUseBspPanels, 1);
    EXPECT_NE(first.getCadPtr(), nullptr);

    first.setCadPlanId(5);
    first.mOwnerObject = &second;
    std::unique_ptr<lobject> copied(first.copy());
    auto* copy = dynamic_cast<cadPlan*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "Cross Section 1");
    EXPECT_EQ(copy->getCadPlanId(), -1);
    EXPECT_EQ(copy->getOwnerObject(), nullptr);
    EXPECT_EQ(document.getNextSheetNumber(), 3); // a copy takes no number
    first.mOwnerObject = nullptr;
}

TEST_F(CadPlanSheet, CurrentRecordReadsBackEqualWithDimensionLinesReversed)
{
    cadPlan sheet(nullptr);
    fill(sheet);
    // An object of another kind among the dimension lines is left out.
    sheet.getOwnedList().push_back(new Valued<otherType>(9));
    const std::vector<unsigned char> bytes = ownFields(sheet);

    memoryBufferIOStream in;
    in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    cadPlan back(nullptr);
    qvtest::DiagnosticsCapture capture;
    back.readOwnFields(in);
    EXPECT_EQ(in.tell(), in.size());
    EXPECT_FALSE(capture.records().empty()); // "dobj != NULL"

    EXPECT_EQ(back.getCadPlanId(), 12);
    EXPECT_EQ(back.mGenInfoLength, 96);
    EXPECT_EQ(back.getGenInfoLength(), 6.0);
    EXPECT_EQ(back.mGenInfoDouble, 2.5);
    EXPECT_EQ(back.mSaved, 1);
    EXPECT_EQ(back.mHasClipDistance, 1);
    EXPECT_EQ(back.mClipDistance, -120.0);
    EXPECT_EQ(back.mRenderTechnique, 7);
    EXPECT_EQ(back.mUseBspSorting, 1);
    EXPECT_EQ(back.mUseBspPanels, 0);
    EXPECT_EQ(back.mGenInfoByte, 9);
    EXPECT_EQ(back.mValue732, -3);
    EXPECT_EQ(back.mValue736, 4);
    EXPECT_EQ(back.mViewPoint, sheet.mViewPoint);
    EXPECT_EQ(back.mViewVector, sheet.mViewVector);
    EXPECT_EQ(back.mFloorIndex, 2);
    EXPECT_EQ(back.mViewKind, 4);
    EXPECT_EQ(back.mCalloutDefaultValue, -2);
    EXPECT_EQ(back.mCalloutDefaultFlag, 1);
    EXPECT_EQ(*back.getOptionBits(), *sheet.getOptionBits());
    EXPECT_EQ(back.getName(), "Section A");
    EXPECT_EQ(back.mTransformSet, 1);
    ASSERT_EQ(back.getOwnedList().size(), 2u);
    EXPECT_EQ(valueOf<dimensionType>(back.getOwnedList().front()), 2);
    EXPECT_EQ(valueOf<dimensionType>(back.getOwnedList().back()), 1);
    ASSERT_EQ(back.getLinkedObjectList().size(), 1u);
    EXPECT_EQ(valueOf<noteType>(back.getLinkedObjectList().front()), 3);
    EXPECT_FALSE(back.legacyDimensions.present);
    EXPECT_FALSE(back.legacyDimensions.updateFromOptions);
}

TEST_F(CadPlanSheet, OptionBitsPastTheSetThrow)
{
    cadPlan sheet(nullptr);
    EXPECT_THROW(sheet.setOption(128, true), std::out_of_range);
    EXPECT_THROW((void)sheet.testOption(128), std::out_of_range);
    EXPECT_THROW((void)sheet.testOption(-1), std::out_of_range);
    sheet.setOptionBits({0x1u, 0u, 0x80000000u, 0u});
    EXPECT_TRUE(sheet.testOption(0));
    EXPECT_TRUE(sheet.testOption(95));
    EXPECT_FALSE(sheet.testOption(1));
    EXPECT_EQ(sheet.getOptionBits()->bytes()[11], 0x80);
}

namespace
{
// The sheet's own fields as a file of version v holds them (v from 1246
// on), with empty lists, a layer group, a picture and, from 998, a name.
struct OldFields
{
    int32_t v;
    int32_t technique = 5;
    uint8_t genByte = 9;
    int16_t viewKind = 10;
};

std::vector<unsigned char> oldRecord(const OldFields& f)
{
    memoryBufferIOStream s(f.v);
    s.write4(33); // id (from 900)
    s.write2(16); // plan-wide length
    if (f.v >= 1356)
        s.write8(1.5);
    else
        s.write2(3);
    if (f.v < 1063)
        s.write8(0.0); // skipped
    s.write2(1); // saved
    if (f.v >= 1428)
        s.write1(0);
    s.write8(-120.0); // clip distance (from 1048)
    if (f.v >= 1480)
        s.write4(f.technique);
    s.write1(f.genByte);
    if (f.v < 921) {
        for (int i = 0; i < 16; ++i)
            s.write1(0);
    }
    if (f.v < 1431) {
        s.write1(3); // dimension line value
        colorInfo(rgbColor(1, 2, 3), false).write(s);
        s.write2(77);
    }
    if (f.v < 1063) {
        s.write1(0);
        colorInfo().write(s);
        s.write2(0);
    }
    s.write4(0); // value 732
    s.write2(0); // value 736
    if (f.v < 1247) {
        // Single-precision point; unit direction with its length and flag.
        for (float value : {4.0f, 5.0f, 6.0f})
            s.write4(value);
        for (float value : {0.0f, 0.5f, 0.0f, 2.0f})
            s.write4(value);
        s.write1(0);
    } else {
        Location3{4.0, 5.0, 6.0}.write(s);
        Location3{0.0, 1.0, 0.0}.write(s);
    }
    s.write2(-1);
    if (f.v >= 1406)
        s.write4(f.viewKind);
    else
        s.write2(f.viewKind);
    s.write4(8); // callout value
    s.write1(1); // callout flag
    std::array<uint8_t, 16> bits{};
    bits[3] = 0x02; // option bit 25: the clip distance of older files
    s.writeBytes(bits.data(), 16);
    s.write4(0); // owned
    s.write4(0); // linked
    layerGroup().write(s);
    writePictureTag(cadPlan(nullptr), s);
    if (f.v >= 998)
        s.writeString("Old Sheet");
    devTrans().write(s);
    s.write1(1);
    return s.getData();
}

} // namespace

TEST_F(CadPlanSheet, OlderRecordsTakeTheirVersionSteps)
{
    struct Expect
    {
        OldFields fields;
        int32_t technique;
        uint8_t genByte;
        int32_t viewKind;
        double genDouble;
        bool legacyDimensions;
    };
    const Expect cases[] = {
        {{1246, 5, 9, 8}, 6, 4, 8, 3.0, true},
        {{1300, 5, 9, 10}, 6, 4, 11, 3.0, true},
        {{1400, 5, 9, 1}, 6, 9, 11, 1.5, true},
        {{1405, 5, 9, 8}, 6, 9, 8, 1.5, true},
        {{1479, 7, 9, 8}, 6, 9, 8, 1.5, false},
        {{1480, 5, 9, 8}, 0, 9, 8, 1.5, false},
        {{1480, 4, 9, 8}, 4, 9, 8, 1.5, false},
    };
    for (const Expect& c : cases) {
        const std::vector<unsigned char> bytes = oldRecord(c.fields);
        memoryBufferIOStream in(c.fields.v);
        in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
        cadPlan sheet(nullptr);
        sheet.readOwnFields(in);
        EXPECT_EQ(in.tell(), in.size()) << c.fields.v;
        EXPECT_EQ(sheet.getCadPlanId(), 33) << c.fields.v;
        EXPECT_EQ(sheet.mRenderTechnique, c.technique) << c.fields.v;
        EXPECT_EQ(sheet.mGenInfoByte, c.genByte) << c.fields.v;
        EXPECT_EQ(sheet.mViewKind, c.viewKind) << c.fields.v;
        EXPECT_EQ(sheet.mGenInfoDouble, c.genDouble) << c.fields.v;
        EXPECT_EQ(sheet.mHasClipDistance, c.fields.v < 1428 ? 1 : 0) << c.fields.v;
        EXPECT_EQ(sheet.legacyDimensions.present, c.fields.v < 1431) << c.fields.v;
        EXPECT_EQ(sheet.legacyDimensions.updateFromOptions, c.fields.v < 1436) << c.fields.v;
        if (sheet.legacyDimensions.present) {
            EXPECT_EQ(sheet.legacyDimensions.lineValue, 3);
            EXPECT_EQ(sheet.legacyDimensions.value, 77);
            EXPECT_FALSE(sheet.legacyDimensions.colour.color.rgbDiffers(rgbColor(1, 2, 3)));
        }
        EXPECT_EQ(sheet.getName(), "Old Sheet");
        EXPECT_EQ(sheet.mCalloutDefaultValue, 8);
        EXPECT_EQ(sheet.mViewPoint, (Location3{4.0, 5.0, 6.0})) << c.fields.v;
        EXPECT_EQ(sheet.mViewVector, (Location3{0.0, 1.0, 0.0})) << c.fields.v;
    }
}

TEST_F(CadPlanSheet, DamagedRecordsFailWithStreamErrors)
{
    cadPlan sheet(nullptr);
    fill(sheet);
    const std::vector<unsigned char> bytes = ownFields(sheet);
    for (size_t cut : {size_t{3}, size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
        memoryBufferIOStream in;
        in.assign(bytes.data(), static_cast<uint32_t>(cut));
        cadPlan back(nullptr);
        EXPECT_THROW(back.readOwnFields(in), baseIOStream::exception) << cut;
    }
    // A list count far beyond the data.
    memoryBufferIOStream probe;
    cadPlan empty(nullptr);
    empty.writeOwnFields(probe);
    const size_t countAt = 4 + 2 + 8 + 2 + 1 + 8 + 4 + 1 + 1 + 1 + 4 + 2 + 48 + 2 + 4 + 4 + 1 + 16;
    std::vector<unsigned char> bad = probe.getData();
    bad[countAt + 3] = 0x7F;
    memoryBufferIOStream in;
    in.assign(bad.data(), static_cast<uint32_t>(bad.size()));
    cadPlan back(nullptr);
    EXPECT_THROW(back.readOwnFields(in), baseIOStream::exception);
}

TEST_F(CadPlanSheet, CameraNamesOfViewKinds)
{
    EXPECT_EQ(cadPlan::cameraNameForKind(2, true), "Perspective Floor Overview Camera");
    EXPECT_EQ(cadPlan::cameraNameForKind(3, false), "Orthographic Full Overview Camera");
    EXPECT_EQ(cadPlan::cameraNameForKind(4, true), "Wall Elevation Camera");
    EXPECT_EQ(cadPlan::cameraNameForKind(6, false), "Cross Section Camera");
    EXPECT_EQ(cadPlan::cameraNameForKind(8, false), "Floor Camera");
    EXPECT_EQ(cadPlan::cameraNameForKind(9, false), "Full Camera");
    EXPECT_EQ(cadPlan::cameraNameForKind(5, false), "Unknown Camera");
    EXPECT_TRUE(cadPlan::isWholeModelKind(6));
    EXPECT_FALSE(cadPlan::isWholeModelKind(4));
}

namespace
{
// A note that remembers the line it was mirrored about and its changes.
class MirroredNote : public Valued<noteType>
{
public:
    void mirror(const Segment2D& line) override { lines.push_back(line); }
    int32_t changed(int32_t flags) override
    {
        changes.push_back(flags);
        return 0;
    }
    std::vector<Segment2D> lines;
    std::vector<int32_t> changes;
};
} // namespace

TEST_F(CadPlanSheet, MirrorReflectsTheViewAndMirrorsTheObjectsAboutTheSheetLine)
{
    cadPlan sheet(nullptr);
    sheet.mViewPoint = {1.0, 2.0, 3.0};
    sheet.mViewVector = {0.5, -0.5, 0.25};
    auto* note = new MirroredNote;
    sheet.getLinkedObjectList().push_back(note);

    // The vertical plane through x = 2.
    sheet.mirror(Segment2D(Location(2.0, 0.0), Direction2D(0.0, 1.0, 1.0)));
    EXPECT_DOUBLE_EQ(sheet.mViewPoint.x, 3.0);
    EXPECT_DOUBLE_EQ(sheet.mViewPoint.y, 2.0);
    EXPECT_DOUBLE_EQ(sheet.mViewPoint.z, 3.0);
    EXPECT_DOUBLE_EQ(sheet.mViewVector.x, -0.5);
    EXPECT_DOUBLE_EQ(sheet.mViewVector.y, -0.5);
    EXPECT_DOUBLE_EQ(sheet.mViewVector.z, 0.25);
    ASSERT_EQ(note->lines.size(), 1u);
    EXPECT_NEAR(note->lines[0].start.x, 2.0 * std::sqrt(0.5), 1e-12);
    EXPECT_EQ(note->lines[0].start.y, 0.0);
    EXPECT_EQ(note->lines[0].direction.x, 0.0);
    EXPECT_EQ(note->lines[0].direction.y, 1.0);
    EXPECT_EQ(note->changes, std::vector<int32_t>{2});
}

TEST_F(CadPlanSheet, SectionLineRunsAcrossTheViewAtTheLinesHeight)
{
    cadPlan sheet(nullptr);
    sheet.mViewVector = {10.0, 0.0, 0.0}; // looking along +x: the cut runs along y
    Segment2D section;
    double height = 0.0;
    int16_t floor = 7;
    sheet.getSectionLine(Segment2D(Location(3.0, 2.0), Direction2D(1.0, 0.0, 10.0)), section, height, floor);
    const Location3 eye = sheet.getViewTransform3D().getEyePoint();
    const double h = std::hypot(eye.x - 0.0, eye.y - 3.0);
    EXPECT_NEAR(section.start.x, h, 1e-9);
    EXPECT_NEAR(section.start.y, 3.0, 1e-9);
    EXPECT_NEAR(section.direction.x, 0.0, 1e-9);
    EXPECT_NEAR(section.direction.y, 1.0, 1e-9);
    EXPECT_EQ(section.direction.length, 10.0);
    EXPECT_EQ(height, 2.0);
    EXPECT_EQ(floor, 7); // no view document

    // A line running the other way reverses the cut.
    sheet.getSectionLine(Segment2D(Location(-3.0, 1.0), Direction2D(-1.0, 0.0, 4.0)), section, height, floor);
    EXPECT_NEAR(section.direction.y, -1.0, 1e-9);
    EXPECT_EQ(height, 1.0);
}

TEST_F(CadPlanSheet, ClosingTheViewOfAnUnsavedSheetDeletesIt)
{
    struct Owner : CadPlanOwner
    {
        std::optional<cadPlan*> findCadPlan(int32_t) const override { return std::nullopt; }
        cadPlan* addCadPlan(cadPlan* sheet, bool) override
        {
            held = sheet;
            return sheet;
        }
        cadPlan* releaseCadPlan(cadPlan* sheet) override
        {
            if (sheet != held)
                return nullptr;
            held = nullptr;
            return sheet;
        }
        cadPlan* held = nullptr;
    } owner;
    cadPlan* sheet = owner.adopt(std::make_unique<cadPlan>(nullptr));
    qvtest::DiagnosticsCapture capture;
    sheet->viewClosed(); // the sanitizer build sees a leak or a double delete
    EXPECT_EQ(owner.held, nullptr);
    EXPECT_FALSE(capture.records().empty()); // "viewPtr != NULL": no view document was linked

    // A sheet without owner or document has no floor plan.
    cadPlan alone(nullptr);
    EXPECT_EQ(alone.getPlan(), nullptr);
}

namespace
{
// The whole record of a sheet as the object factory writes it.
std::vector<unsigned char> sheetRecord(const cadPlan& sheet, Document& document)
{
    memoryBufferIOStream out;
    out.setDocument(&document);
    writeObject(sheet, out);
    return out.getData();
}
} // namespace

TEST_F(CadPlanSheet, WholeRecordRoundTripsByteForByteThroughTheFactory)
{
    // The real picture body, not the tag.
    cadPlan::setPictureBodyHooks(previous);
    registerCadPlanType();
    Document document;
    cadPlan sheet(&document);
    fill(sheet);
    sheet.mSaved = 1;
    DimensionDefaults dimensions = sheet.getDimensionDefaults();
    dimensions.setStyleValue(40);
    sheet.setDimensionDefaults(dimensions);
    const std::vector<unsigned char> first = sheetRecord(sheet, document);

    memoryBufferIOStream in;
    in.setDocument(&document);
    in.assign(first.data(), static_cast<uint32_t>(first.size()));
    std::unique_ptr<lobject> read(readObject(in));
    auto* back = dynamic_cast<cadPlan*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.tell(), in.size());
    EXPECT_EQ(back->getName(), "Section A");
    EXPECT_EQ(back->getDimensionDefaults().getStyleValue(), 40);
    EXPECT_EQ(*back->getOptionBits(), *sheet.getOptionBits());
    EXPECT_EQ(back->getLayerGroup()->getOwner(), back) << "the sheet owns its layer group";
    // Dimension lines come back reversed: written again they are reversed
    // once more, so reverse them first to compare the bytes.
    back->getOwnedList().reverse();
    std::vector<unsigned char> second = sheetRecord(*back, document);
    ASSERT_EQ(second.size(), first.size());
    // The record head, then the sheet's own identity: the copy read into
    // the same document has an identity of its own.
    constexpr size_t identityAt = 4;
    EXPECT_NE(back->getStoredID(), sheet.getStoredID());
    std::fill_n(second.begin() + identityAt, 4, 0);
    std::vector<unsigned char> expected = first;
    std::fill_n(expected.begin() + identityAt, 4, 0);
    EXPECT_EQ(second, expected);
}

TEST_F(CadPlanSheet, UnsavedSheetsAreStoredOnlyInUndoFiles)
{
    Document document;
    cadPlan sheet(&document);
    EXPECT_FALSE(sheet.isStored());
    document.setWritingUndo(true);
    EXPECT_TRUE(sheet.isStored());
    document.setWritingUndo(false);
    sheet.mSaved = 1;
    EXPECT_TRUE(sheet.isStored());
}

TEST_F(CadPlanSheet, OldLayerAndDimensionSettingsReachTheSheet)
{
    // A version 1300 file: the legacy dimension line value, colour and
    // value go to the sheet's dimension defaults.
    const std::vector<unsigned char> bytes = oldRecord({1300, 5, 9, 8});
    memoryBufferIOStream in(1300);
    in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    cadPlan sheet(nullptr);
    sheet.readOwnFields(in);
    sheet.applyLegacySettings(1300);
    const DimensionDefaults dimensions = sheet.getDimensionDefaults();
    EXPECT_EQ(dimensions.getStyleByte(), 3);
    EXPECT_EQ(dimensions.getStyleValue(), 77);
    EXPECT_FALSE(dimensions.getStyleColor().rgbDiffers(rgbColor(1, 2, 3)));

    // Files before 169 kept the plan-wide length in whole units; before 165
    // the dimension style was fixed.
    cadPlan oldest(nullptr);
    oldest.mGenInfoLength = 3;
    oldest.applyLegacySettings(160);
    EXPECT_EQ(oldest.mGenInfoLength, 48);
    EXPECT_EQ(oldest.getDimensionDefaults().getStyleValue(), 80);
    EXPECT_EQ(oldest.getDimensionDefaults().getStyleByte(), 0);
}

TEST_F(CadPlanSheet, UserContentIsAnyListedObject)
{
    cadPlan sheet(nullptr);
    EXPECT_FALSE(sheet.hasUserContent());
    sheet.getLinkedObjectList().push_back(new Valued<noteType>(1));
    EXPECT_TRUE(sheet.hasUserContent());
    cadPlan measured(nullptr);
    measured.getOwnedList().push_back(new Valued<dimensionType>(1));
    EXPECT_TRUE(measured.hasUserContent());
}
