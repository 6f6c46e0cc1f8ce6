#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "materials/matAnnotation.h"
#include "materials/matDesc.h"
#include "materials/materialTable.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"
#include "support/TestFolders.h"

namespace
{
void appendRecord(std::vector<unsigned char>& file, int16_t kind, const std::vector<unsigned char>& data)
{
    const auto length = static_cast<uint16_t>(data.size() + 4);
    file.push_back(static_cast<unsigned char>(length & 0xFF));
    file.push_back(static_cast<unsigned char>(length >> 8));
    file.push_back(static_cast<unsigned char>(kind & 0xFF));
    file.push_back(static_cast<unsigned char>((kind >> 8) & 0xFF));
    file.insert(file.end(), data.begin(), data.end());
}

std::filesystem::path writeFile(const std::string& folder, const std::vector<unsigned char>& bytes)
{
    const std::filesystem::path path = qvtest::freshFolder(folder) / "old.pl1";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The annotation head of format 2 (file version 300 and later).
std::vector<unsigned char> annotationBody(int32_t size)
{
    memoryBufferIOStream s;
    s.write4(2);
    s.write4(size);
    s.write4(11);
    s.write4(22);
    return s.getData();
}

std::vector<unsigned char> textBody(const std::string& text)
{
    memoryBufferIOStream s;
    s.writeString(text);
    return s.getData();
}

// Writes the text record the way old program versions did.
class TextRecordWriter : public matAnnotationText
{
public:
    explicit TextRecordWriter(std::string text) : mText(std::move(text)) {}
    baseIOStream& write(baseIOStream& stream) const override
    {
        stream.writeString(mText);
        return stream;
    }

private:
    std::string mText;
};

bool reported(size_t before, int32_t code, const std::string& condition = {})
{
    MessagingSystem& messaging = MessagingSystem::instance();
    for (size_t i = before; i < messaging.history().size(); ++i) {
        const auto& record = messaging.history()[i];
        if (code != 0 && record.mCode == code)
            return true;
        if (!condition.empty() && record.mText.find(condition) != std::string::npos)
            return true;
    }
    return false;
}

std::unique_ptr<Document> documentWithDefaults()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(new genPlanInfo(nullptr, false));
    return document;
}
} // namespace

TEST(MaterialAnnotationRecords, TextRecordOfARecordFileFillsTheAnnotation)
{
    const std::string text = "Price:12.50;Supplier:Acme Timber";
    std::vector<unsigned char> file;
    appendRecord(file, matAnnotation::typeId, annotationBody(64));
    appendRecord(file, matAnnotationText::typeId, textBody(text));
    appendRecord(file, 57, {1, 2, 3});
    pictIO io;
    ASSERT_GE(io.open(writeFile("annotation_records", file).string(), 0), 0);
    io.setVersion(500);

    int16_t length = 0;
    ASSERT_NE(io.readRecord(length, true), nullptr);
    matAnnotation annotation;
    io.readObject(annotation);
    EXPECT_EQ(annotation.mValueA, 11);
    EXPECT_EQ(annotation.mValueB, 22);
    std::string value;
    ASSERT_TRUE(annotation.getValue("Supplier", value));
    EXPECT_EQ(value, "Acme Timber");
    ASSERT_TRUE(annotation.getValue("Price", value));
    EXPECT_EQ(value, "12.50");
    // The record after the text is left for the next reader.
    ASSERT_NE(io.readRecord(length, false), nullptr);
    EXPECT_EQ(io.currentRecordKind(), 57);
}

TEST(MaterialAnnotationRecords, AnotherRecordInPlaceOfTheTextIsLeftAlone)
{
    std::vector<unsigned char> file;
    appendRecord(file, matAnnotation::typeId, annotationBody(16));
    appendRecord(file, 58, {0, 0});
    pictIO io;
    ASSERT_GE(io.open(writeFile("annotation_without_text", file).string(), 0), 0);
    io.setVersion(500);
    int16_t length = 0;
    ASSERT_NE(io.readRecord(length, true), nullptr);
    matAnnotation annotation;
    io.readObject(annotation);
    std::string value;
    EXPECT_FALSE(annotation.getValue("Price", value));
    ASSERT_NE(io.readRecord(length, false), nullptr);
    EXPECT_EQ(io.currentRecordKind(), 58);
}

TEST(MaterialAnnotationRecords, TextOfAStreamFollowsTheAnnotation)
{
    memoryBufferIOStream stream;
    stream.setVersion(600);
    const std::vector<unsigned char> head = annotationBody(8);
    stream.writeBytes(head.data(), static_cast<uint32_t>(head.size()));
    // The buffer holds 8 bytes: the text is cut to 7 characters and a zero.
    TextRecordWriter("Comment:long text").write(stream);
    stream.write4(0x5A5A5A5A);
    stream.seek(0);

    matAnnotation annotation;
    annotation.read(stream);
    EXPECT_EQ(annotation.textView(), "Comment");
    int32_t marker = 0;
    stream.read4(marker);
    EXPECT_EQ(marker, 0x5A5A5A5A);
}

TEST(LegacyMaterialRecords, MaterialRecordIsAddedToThePlansTable)
{
    matDesc original;
    original.mName = "Cedar Siding";
    original.mUnitLength = 96;
    memoryBufferIOStream body;
    original.write(body);
    std::vector<unsigned char> file;
    appendRecord(file, matDesc::typeId, body.getData());
    appendRecord(file, 58, {0, 0});

    auto document = documentWithDefaults();
    plan floor(document.get());
    materialTable& table = document->getGenInfo()->planMaterials;
    const size_t before = table.size();

    pictIO io;
    ASSERT_GE(io.open(writeFile("legacy_material", file).string(), 0), 0);
    io.setVersion(baseIOStream::currentVersion);
    int16_t length = 0;
    ASSERT_NE(io.readRecord(length, true), nullptr);
    const std::shared_ptr<matDesc> material = readLegacyMaterialRecord(io, &floor);
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->equals(original));
    ASSERT_EQ(table.size(), before + 1);
    EXPECT_EQ(table.get(static_cast<int16_t>(before)), material);
    EXPECT_EQ(material->mTableIndex, static_cast<int16_t>(before));
}

TEST(LegacyMaterialRecords, ReadersNeedAPlanWithPlanWideDefaults)
{
    std::vector<unsigned char> file;
    appendRecord(file, matDesc::typeId, {0});
    pictIO io;
    ASSERT_GE(io.open(writeFile("legacy_material_no_plan", file).string(), 0), 0);
    int16_t length = 0;
    ASSERT_NE(io.readRecord(length, true), nullptr);

    MessagingSystem& messaging = MessagingSystem::instance();
    ScopedMessageMode logOnly(modeLogOnly);
    size_t before = messaging.history().size();
    EXPECT_EQ(readLegacyMaterialRecord(io, nullptr), nullptr);
    EXPECT_EQ(readLegacyCategoryRecord(io, nullptr), nullptr);
    EXPECT_TRUE(reported(before, 0, "pln != NULL"));

    auto document = std::make_unique<Document>();
    plan floor(document.get());
    before = messaging.history().size();
    EXPECT_EQ(readLegacyMaterialRecord(io, &floor), nullptr);
    EXPECT_TRUE(reported(before, codeNoPlanDefaults));
    before = messaging.history().size();
    EXPECT_EQ(readLegacyCategoryRecord(io, &floor), nullptr);
    EXPECT_TRUE(reported(before, codeNoPlanDefaults));
}

TEST(LegacyMaterialRecords, CategoryRecordJoinsThePlansCategories)
{
    // Version 300 and later: a 16-bit length, then the name and its zero.
    std::vector<unsigned char> body = {5, 0, 'S', 'l', 'a', 't', 'e', 0};
    std::vector<unsigned char> file;
    appendRecord(file, matCategory::typeId, body);
    auto document = documentWithDefaults();
    plan floor(document.get());
    const size_t before = document->getGenInfo()->materialCategories.size();

    pictIO io;
    ASSERT_GE(io.open(writeFile("legacy_category", file).string(), 0), 0);
    io.setVersion(400);
    int16_t length = 0;
    ASSERT_NE(io.readRecord(length, true), nullptr);
    lobject* added = readLegacyCategoryRecord(io, &floor);
    auto* category = dynamic_cast<matCategory*>(added);
    ASSERT_NE(category, nullptr);
    ASSERT_TRUE(category->mCategoryName.has_value());
    EXPECT_EQ(*category->mCategoryName, "Slate");
    ASSERT_EQ(document->getGenInfo()->materialCategories.size(), before + 1);
    EXPECT_EQ(document->getGenInfo()->materialCategories.back(), added);
}

TEST(LegacyMaterialRecords, PaletteColoursComeFromTheSourcePlan)
{
    auto document = documentWithDefaults();
    plan floor(document.get());
    // A plan without an old palette answers yellow; so does no plan.
    EXPECT_FALSE(matDesc::paletteColor(&floor, 3).rgbDiffers(floor.getPaletteColor(3)));
    const rgbColor none = matDesc::paletteColor(nullptr, 3);
    EXPECT_EQ(none.red, 255);
    EXPECT_EQ(none.green, 255);
    EXPECT_EQ(none.blue, 0);
}
