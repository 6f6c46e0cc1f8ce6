#include "materials/matDesc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "app/ResourceStrings.h"
#include "error/MessagingSystem.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "geometry/DraftUnits.h"
#include "images/LegacyImageRecords.h"
#include "images/imageObj.h"
#include "geometry/DoubleRect.h"
#include "layers/patterns/FilePattern.h"
#include "layers/patterns/PaintPattern.h"
#include "layers/patterns/pattern.h"
#include "materials/materialTable.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"

namespace
{
std::string toLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The file name without folder and extension.
std::string fileTitle(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

uint8_t shadeComponent(uint8_t c, int32_t level, uint8_t step)
{
    const int e = std::clamp(static_cast<int>(std::lround(step / 100.0 * 32.0)), 0, 32);
    const long darker = std::lround(static_cast<double>(level) * e * c / 256.0);
    return static_cast<uint8_t>(std::clamp<long>(static_cast<long>(c) - darker, 0, 255));
}

rgbColor shade(const rgbColor& color, int32_t level, uint8_t step)
{
    if (level < 1 || level > 7)
        return color;
    return {shadeComponent(color.red, level, step), shadeComponent(color.green, level, step),
            shadeComponent(color.blue, level, step)};
}

// A text field of fixed size, ending at its first zero.
std::string readFixedText(baseIOStream& stream, uint32_t size)
{
    std::vector<char> buffer(size + 1, 0);
    stream.readBytes(buffer.data(), size);
    return std::string(buffer.data());
}

matDesc::PaletteSource& paletteSource()
{
    static matDesc::PaletteSource source;
    return source;
}

constexpr int32_t brightness[3][2] = {{30, 30}, {60, 60}, {80, 80}};
constexpr int32_t shininess[3][2] = {{0, 20}, {30, 60}, {60, 80}};
constexpr uint8_t emission[3] = {0, 20, 50};

int32_t matchPreset(const int32_t (&table)[3][2], int32_t a, int32_t b)
{
    for (int32_t n = 0; n < 3; ++n) {
        if (std::abs(table[n][0] - a) <= 1 && std::abs(table[n][1] - b) <= 1)
            return n;
    }
    return matDesc::customPreset;
}
} // namespace

// ---- construction and copying --------------------------------------------------------

matDesc::matDesc() = default;

matDesc::matDesc(int32_t colorIndex, int16_t category, const basePlan* sourcePlan)
{
    mCategory = category;
    mName = "Color " + std::to_string(colorIndex + 1);
    mColor = paletteColor(sourcePlan, colorIndex);
}

matDesc::matDesc(const matDesc& other) : lobject(other), privilegedObject(other)
{
    copyStoredFields(other);
    mPattern = other.mPattern ? std::make_unique<pattern>(*other.mPattern) : nullptr;
    mImage = other.mImage;
    mLegacyPatternMarker = other.mLegacyPatternMarker;
}

matDesc& matDesc::operator=(const matDesc& other)
{
    assign(other);
    return *this;
}

matDesc::~matDesc() = default;

void matDesc::setDefaults()
{
    matDesc fresh;
    copyStoredFields(fresh);
    mPattern.reset();
    mImage.reset();
    mLegacyPatternMarker = false;
}

void matDesc::copyStoredFields(const matDesc& s)
{
    mName = s.mName;
    mTableIndex = s.mTableIndex;
    mFlags = s.mFlags;
    mCategory = s.mCategory;
    mColor = s.mColor;
    mType = s.mType;
    mPatternColor = s.mPatternColor;
    mPatternWeight = s.mPatternWeight;
    mUnitLength = s.mUnitLength;
    mUnitWidth = s.mUnitWidth;
    mThickness = s.mThickness;
    mJointWidth = s.mJointWidth;
    mStripCount = s.mStripCount;
    mPatternAngle = s.mPatternAngle;
    mTextureAngle = s.mTextureAngle;
    mDxfCode = s.mDxfCode;
    mTextureScaleX = s.mTextureScaleX;
    mTextureScaleY = s.mTextureScaleY;
    mPatternName = s.mPatternName;
    mOwnPattern = s.mOwnPattern;
    mPatternScale = s.mPatternScale;
    mAmbient = s.mAmbient;
    mDiffuse = s.mDiffuse;
    mSpecular = s.mSpecular;
    mShininess = s.mShininess;
    mEmission = s.mEmission;
    mTransparency = s.mTransparency;
    mShadeStep = s.mShadeStep;
    mSurfaceOptionA = s.mSurfaceOptionA;
    mSurfaceOptionB = s.mSurfaceOptionB;
    mSurfaceOptionC = s.mSurfaceOptionC;
    mBumpEnabled = s.mBumpEnabled;
    mBumpAmount = s.mBumpAmount;
    mTextureFile = s.mTextureFile;
    mBumpFile = s.mBumpFile;
    mUsesTexture = s.mUsesTexture;
    mNullMaterial = s.mNullMaterial;
    mTextureOffsetX = s.mTextureOffsetX;
    mTextureOffsetY = s.mTextureOffsetY;
    mPatternOffsetX = s.mPatternOffsetX;
    mPatternOffsetY = s.mPatternOffsetY;
    mManufacturerKey = s.mManufacturerKey ? std::make_unique<OptionalId>(*s.mManufacturerKey) : nullptr;
    mExtra = s.mExtra ? std::make_unique<edgeListRecord>(*s.mExtra) : nullptr;
}

void matDesc::assign(const matDesc& source)
{
    if (&source == this)
        return;
    assignPrivileged(source);
    copyStoredFields(source);
    mPattern = source.mPattern ? std::make_unique<pattern>(*source.mPattern) : nullptr;
    mLegacyPatternMarker = source.mLegacyPatternMarker;
    mImage.reset();
}

void matDesc::rebuildPatternFrom(const matDesc& source)
{
    mPatternName.clear();
    mPattern.reset();
    mOwnPattern = 0;
    if (!source.mPatternName.name.empty() || !source.mPatternName.getFileName().empty() || source.mOwnPattern) {
        if (!source.mOwnPattern)
            mPatternName = source.mPatternName;
        mOwnPattern = source.mOwnPattern;
        if (source.mPattern)
            mPattern = std::make_unique<pattern>(*source.mPattern);
    }
}

matDesc* matDesc::clone() const
{
    auto* copy = new matDesc();
    copy->assign(*this);
    copy->rebuildPatternFrom(*this);
    return copy;
}

void matDesc::copyFrom(const matDesc* source)
{
    QV_ASSERT(source != NULL);
    if (source == nullptr)
        return;
    mPattern.reset();
    assign(*source);
    mTextureFile = source->mTextureFile;
    refreshTextureFile();
    rebuildPatternFrom(*source);
}

// ---- lobject ---------------------------------------------------------------------------

int16_t matDesc::which() const
{
    return typeId;
}

void matDesc::refreshFromFile()
{
    refreshTextureFile();
}

void matDesc::setName(const std::string& name)
{
    mName = name;
}

const OptionalId* matDesc::getManufacturerKey() const
{
    return mManufacturerKey.get();
}

void matDesc::setManufacturerKey(int32_t key)
{
    mManufacturerKey = std::make_unique<OptionalId>(simpleID(key));
}

std::vector<std::string> matDesc::collectReferencedFiles() const
{
    std::vector<std::string> files;
    if (mNullMaterial) {
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeNullMaterialFiles);
        return files;
    }
    if (!mTextureFile.getName().empty())
        files.push_back(mTextureFile.getName());
    if (!mBumpFile.getName().empty())
        files.push_back(mBumpFile.getName());
    return files;
}

// ---- queries and setters -------------------------------------------------------------

void matDesc::setColor(const rgbColor& color)
{
    mColor = color;
    mImage.reset();
}

void matDesc::setBlend(bool blend)
{
    if (blend)
        mFlags |= 1u;
    else
        mFlags &= static_cast<uint16_t>(~1u);
    mImage.reset();
}

bool matDesc::blendsTexture() const
{
    return !mTextureFile.getName().empty() && (mFlags & 1u) != 0;
}

std::string matDesc::getTextureFile() const
{
    if (mNullMaterial) {
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeNullMaterialTexture);
        return {};
    }
    return mTextureFile.getName();
}

std::string matDesc::getTexturePath()
{
    if (!mNullMaterial)
        refreshTextureFile();
    return getTextureFile();
}

void matDesc::setTextureFile(const std::string& path, bool refresh)
{
    mTextureFile.assign(path, textureFileKind);
    mImage.reset();
    if (refresh)
        refreshTextureFile();
}

std::string matDesc::getBumpFile() const
{
    if (mNullMaterial) {
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeNullMaterialBump);
        return {};
    }
    return mBumpFile.getName();
}

void matDesc::setBumpFile(const std::string& path)
{
    mBumpFile.assign(path, textureFileKind);
}

void matDesc::refreshTextureFile()
{
    if (!mTextureFile.isValid())
        return;
    const std::string stored = mTextureFile.getName();
    std::error_code error;
    // A path that names an existing file is used at once.
    if (std::filesystem::is_regular_file(stored, error))
        return;
    const std::string resolved = resolveImagePath(stored);
    if (resolved != stored) {
        mTextureFile.assign(resolved, textureFileKind);
        mImage.reset();
    }
}

void matDesc::loadTextureImage()
{
    const std::string path = mTextureFile.getName();
    if (path.empty()) {
        mImage.reset();
        return;
    }
    mImage = imageObj::load(path);
    if (mImage && blendsTexture())
        mImage = tintImageToColor(mImage, mColor);
}

std::shared_ptr<imageObj> matDesc::getTextureImage()
{
    if (getTexturePath().empty())
        return {};
    if (!mImage)
        loadTextureImage();
    return mImage;
}

std::shared_ptr<imageObj> matDesc::getTextureImageStored()
{
    if (mNullMaterial || mTextureFile.getName().empty())
        return {};
    if (!mImage)
        loadTextureImage();
    return mImage;
}

std::string matDesc::getRelativeTexturePath()
{
    const std::string path = getTexturePath();
    const std::string lower = toLower(path);
    for (const char* word : {"textures", "images"}) {
        for (char separator : {'\\', '/'}) {
            const std::string needle = std::string(1, separator) + word + separator;
            const size_t at = lower.find(needle);
            if (at != std::string::npos)
                return path.substr(at);
        }
    }
    return path;
}

rgbColor matDesc::getShadedColor(int32_t level) const
{
    return shade(mColor, level, mShadeStep);
}

rgbColor matDesc::getShadedPatternColor(int32_t level) const
{
    return shade(mPatternColor, level, mShadeStep);
}

int32_t matDesc::getBrightnessPreset() const
{
    return matchPreset(brightness, mAmbient, mDiffuse);
}

int32_t matDesc::getShininessPreset() const
{
    return matchPreset(shininess, mSpecular, mShininess);
}

void matDesc::setBrightnessPreset(int32_t n)
{
    if (n < 0 || n > 2)
        return;
    mAmbient = static_cast<uint8_t>(brightness[n][0]);
    mDiffuse = static_cast<uint8_t>(brightness[n][1]);
}

void matDesc::setShininessPreset(int32_t n)
{
    if (n < 0 || n > 2)
        return;
    mSpecular = static_cast<uint8_t>(shininess[n][0]);
    mShininess = static_cast<uint8_t>(shininess[n][1]);
}

void matDesc::setEmissionPreset(int32_t n)
{
    if (n < 0 || n > 2)
        return;
    mEmission = emission[n];
}

bool matDesc::drawsSurfacePattern() const
{
    switch (mType) {
    case framing:
    case sheet:
    case gap:
    case area:
    case volume:
    case concrete:
    case flooring:
        return false;
    default:
        return true;
    }
}

bool matDesc::isDrywall() const
{
    const std::string lower = toLower(mName);
    return lower.find("sheetrock") != std::string::npos || lower.find("drywall") != std::string::npos;
}

int16_t matDesc::getWallUnitLength() const
{
    const int32_t value = mUnitLength > 0 ? mUnitLength : (metricUnits ? 450 : 256);
    return static_cast<int16_t>(std::lround(value * 12 * 0.0625));
}

int16_t matDesc::getThickness() const
{
    if (mThickness > 0)
        return mThickness;
    return metricUnits ? 38 : 24;
}

bool matDesc::equals(const matDesc& o) const
{
    auto sameKey = [](const std::unique_ptr<OptionalId>& a, const std::unique_ptr<OptionalId>& b) {
        if (!a || !b)
            return !a && !b;
        return a->isPresent() == b->isPresent() && a->get() == b->get();
    };
    auto sameExtra = [](const std::unique_ptr<edgeListRecord>& a, const std::unique_ptr<edgeListRecord>& b) {
        if (!a || !b)
            return !a && !b;
        return a->equals(*b);
    };
    return privilegedEquals(o) && mName == o.mName && mFlags == o.mFlags && mCategory == o.mCategory &&
           !mColor.rgbDiffers(o.mColor) && mType == o.mType && !mPatternColor.rgbDiffers(o.mPatternColor) &&
           mPatternWeight == o.mPatternWeight && mUnitLength == o.mUnitLength && mUnitWidth == o.mUnitWidth &&
           mThickness == o.mThickness && mJointWidth == o.mJointWidth && mStripCount == o.mStripCount &&
           mPatternAngle == o.mPatternAngle && mTextureAngle == o.mTextureAngle &&
           mTextureScaleX == o.mTextureScaleX && mTextureScaleY == o.mTextureScaleY &&
           mPatternName.equals(o.mPatternName) && mPatternScale == o.mPatternScale && mAmbient == o.mAmbient &&
           mDiffuse == o.mDiffuse && mSpecular == o.mSpecular && mShininess == o.mShininess &&
           mEmission == o.mEmission && mTransparency == o.mTransparency && mShadeStep == o.mShadeStep &&
           mSurfaceOptionA == o.mSurfaceOptionA && mSurfaceOptionC == o.mSurfaceOptionC &&
           mSurfaceOptionB == o.mSurfaceOptionB && mBumpEnabled == o.mBumpEnabled &&
           mBumpAmount == o.mBumpAmount && fileTitle(mTextureFile.getName()) == fileTitle(o.mTextureFile.getName()) &&
           mUsesTexture == o.mUsesTexture && fileTitle(mBumpFile.getName()) == fileTitle(o.mBumpFile.getName()) &&
           mNullMaterial == o.mNullMaterial && mTextureOffsetX == o.mTextureOffsetX &&
           mTextureOffsetY == o.mTextureOffsetY && mPatternOffsetX == o.mPatternOffsetX &&
           mPatternOffsetY == o.mPatternOffsetY && sameKey(mManufacturerKey, o.mManufacturerKey) &&
           sameExtra(mExtra, o.mExtra);
}

// ---- record ----------------------------------------------------------------------------

baseIOStream& matDesc::write(baseIOStream& stream) const
{
    writePrivileged(stream);
    stream.writeString(mName);
    stream.write2(mTableIndex);
    stream.writeValue(mFlags);
    stream.write2(mCategory);
    mColor.writeRGB(stream);
    mPatternColor.writeRGB(stream);
    stream.writeValue(mPatternWeight);
    stream.write1(mType);
    stream.write2(mUnitLength);
    stream.write2(mUnitWidth);
    stream.write2(mThickness);
    stream.write2(mJointWidth);
    stream.write1(mStripCount);
    stream.write2(mPatternAngle);
    stream.writeString(mDxfCode);
    stream.writeString(mNullMaterial ? std::string() : mTextureFile.getName());
    stream.write8(mTextureScaleX);
    stream.write8(mTextureScaleY);
    stream.write1(mPattern ? 1 : 0);
    if (mPattern)
        writeObject(mPattern.get(), stream);
    stream.write8(mPatternScale);
    for (uint8_t value : {mAmbient, mDiffuse, mSpecular, mShininess, mEmission, mTransparency})
        stream.write1(value);
    stream.write1(mShadeStep);
    stream.writeString(mNullMaterial ? std::string() : mBumpFile.getName());
    stream.write1(mSurfaceOptionA);
    stream.write1(mSurfaceOptionC);
    stream.write1(mBumpEnabled);
    stream.write8(mBumpAmount);
    stream.write1(mSurfaceOptionB);
    stream.write2(mTextureAngle);
    stream.write8(mPatternOffsetX);
    stream.write8(mPatternOffsetY);
    stream.write8(mTextureOffsetX);
    stream.write8(mTextureOffsetY);
    if (mManufacturerKey)
        mManufacturerKey->write(stream);
    else
        stream.write1(0);
    stream.write1(mExtra ? 1 : 0);
    if (mExtra)
        mExtra->write(stream);
    return stream;
}

baseIOStream& matDesc::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v >= 1017)
        readPrivileged(stream);
    if (v <= 190) {
        readOldMatDesc(this, stream);
        return stream;
    }
    lobject::read(stream);

    if (v >= 964) {
        stream.readString(mName);
    } else if (v >= 300) {
        int16_t length = 0;
        stream.read2(length);
        if (length < 0)
            throw baseIOStream::badData;
        QV_ASSERT(length < maxNameLength);
        stream.checkCount(static_cast<int64_t>(length) + 1);
        mName = readFixedText(stream, static_cast<uint32_t>(length) + 1);
    } else {
        mName = readFixedText(stream, 64);
    }
    mNullMaterial = mName.empty() ? 1 : 0;

    stream.read2(mTableIndex);
    if (v < 1275)
        stream.skip(2);
    stream.readValue(mFlags);
    stream.read2(mCategory);
    mColor.readRGB(stream);
    mPatternColor.readRGB(stream);
    mPatternWeight = 0;
    if (v >= 1275)
        stream.readValue(mPatternWeight);
    stream.read1(mType);
    stream.read2(mUnitLength);
    stream.read2(mUnitWidth);
    stream.read2(mThickness);
    stream.read2(mJointWidth);
    stream.read1(mStripCount);
    stream.read2(mPatternAngle);
    if (v >= 1274)
        stream.readString(mDxfCode);
    else
        mDxfCode = readFixedText(stream, 6);
    // A material without a name keeps no image files.
    auto readImageFile = [&](FileListRef& file) {
        std::string path;
        stream.readString(path);
        if (mNullMaterial)
            path.clear();
        file.assign(path, textureFileKind);
    };
    if (v >= 303) {
        readImageFile(mTextureFile);
        mImage.reset();
    } else {
        int32_t usesTexture = 0;
        stream.read4(usesTexture);
        mUsesTexture = usesTexture != 0 ? 1 : 0;
    }
    mTextureScaleX = readFloatOrDouble(stream, v >= 900);
    mTextureScaleY = readFloatOrDouble(stream, v >= 900);
    if (v < 300)
        stream.skip(4);
    mOwnPattern = 0;
    mLegacyPatternMarker = false;
    if (v >= 521) {
        uint8_t present = 0;
        stream.read1(present);
        if (present != 0) {
            mPattern.reset(readPatternObject(stream));
            mOwnPattern = 1;
        }
    } else {
        int32_t marker = 0;
        stream.read4(marker);
        mLegacyPatternMarker = marker != 0;
    }
    mPatternScale = readFloatOrDouble(stream, v >= 900);
    for (uint8_t* value : {&mAmbient, &mDiffuse, &mSpecular, &mShininess, &mEmission, &mTransparency})
        stream.read1(*value);
    mShadeStep = 31;
    if (v >= 228)
        stream.read1(mShadeStep);
    if (v >= 484) {
        readImageFile(mBumpFile);
        stream.read1(mSurfaceOptionA);
        if (v < 540)
            stream.skip(2);
        stream.read1(mSurfaceOptionC);
        stream.read1(mBumpEnabled);
        mBumpAmount = readFloatOrDouble(stream, v >= 900);
    } else {
        mBumpFile.release();
        mSurfaceOptionA = mSurfaceOptionC = mBumpEnabled = 0;
        mBumpAmount = static_cast<float>(draftDivisions * draftGrid);
    }
    mSurfaceOptionB = 0;
    if (v >= 540)
        stream.read1(mSurfaceOptionB);
    mTextureAngle = 0;
    if (v >= 620)
        stream.read2(mTextureAngle);
    if (mTextureScaleX < 0.0)
        mTextureScaleX = 20.0;
    if (mTextureScaleY < 0.0)
        mTextureScaleY = 20.0;
    if (v >= 1080) {
        stream.read8(mPatternOffsetX);
        stream.read8(mPatternOffsetY);
        stream.read8(mTextureOffsetX);
        stream.read8(mTextureOffsetY);
    } else {
        mPatternOffsetX = mPatternOffsetY = mTextureOffsetX = mTextureOffsetY = 0.0;
    }
    if (v >= 1212) {
        uint8_t present = 0;
        stream.read1(present);
        if (present != 0) {
            int32_t id = -1;
            stream.read4(id);
            mManufacturerKey = std::make_unique<OptionalId>(simpleID(id));
        } else {
            mManufacturerKey.reset();
        }
    }
    if (v >= 1311) {
        uint8_t present = 0;
        stream.read1(present);
        if (present != 0) {
            auto extra = std::make_unique<edgeListRecord>();
            extra->read(stream);
            mExtra = std::move(extra);
        } else {
            mExtra.reset();
        }
    }
    return stream;
}

void readOldMatDesc(matDesc* material, baseIOStream& stream)
{
    QV_ASSERT(material != NULL);
    QV_ASSERT(stream.getVersion() <= 190);
    if (material == nullptr)
        return;
    const int32_t v = stream.getVersion();
    // On buffer streams readBytes goes byte by byte; on others in one read.
    const std::string name = readFixedText(stream, 32);
    int16_t tableIndex = 0;
    stream.read2(tableIndex);
    stream.skip(3);
    uint8_t colorNumber = 0, patternColorNumber = 0, type = 0;
    stream.read1(colorNumber);
    stream.read1(patternColorNumber);
    stream.read1(type);
    int16_t sizes[4] = {};
    for (int16_t& size : sizes)
        stream.read2(size);
    uint8_t strips = 0;
    stream.read1(strips);
    stream.skip(1);
    int16_t angle = 0;
    stream.read2(angle);
    const std::string code = readFixedText(stream, 6);
    int32_t textureFlag = 0;
    stream.read4(textureFlag);
    float scaleX = 20.0f, scaleY = 20.0f;
    stream.read4(scaleX);
    stream.read4(scaleY);
    int32_t patternMarker = 0;
    float patternScale = 1.0f;
    if (v >= 161) {
        stream.skip(4);
        stream.read4(patternMarker);
        stream.read4(patternScale);
    }
    uint8_t lighting[6] = {60, 60, 30, 60, 0, 0};
    if (v >= 187)
        stream.readBytes(lighting, 6);

    matDesc& m = *material;
    const basePlan* sourcePlan = stream.getCurrentPlan();
    m.mName = name;
    m.mNullMaterial = name.empty() ? 1 : 0;
    m.mDxfCode = code;
    m.mColor = matDesc::paletteColor(sourcePlan, colorNumber);
    m.mPatternColor = patternColorNumber == 0 ? rgbColor() : matDesc::paletteColor(sourcePlan, patternColorNumber - 1);
    m.mTableIndex = tableIndex;
    m.mType = type;
    m.mUnitLength = sizes[0];
    m.mUnitWidth = sizes[1];
    m.mThickness = sizes[2];
    m.mJointWidth = sizes[3];
    m.mStripCount = strips;
    m.mPatternAngle = angle;
    m.mUsesTexture = textureFlag != 0 ? 1 : 0;
    m.mTextureScaleX = scaleX;
    m.mTextureScaleY = scaleY;
    m.mPatternScale = patternScale;
    m.mAmbient = lighting[0];
    m.mDiffuse = lighting[1];
    m.mSpecular = lighting[2];
    m.mShininess = lighting[3];
    m.mEmission = lighting[4];
    m.mTransparency = lighting[5];
    m.mCategory = -1;
    m.mFlags = 0;
    m.mPatternName.clear();
    m.mPattern.reset();
    m.mOwnPattern = 0;
    if (v >= 155) {
        m.mLegacyPatternMarker = patternMarker != 0;
    } else {
        m.mLegacyPatternMarker = false;
        m.mPatternScale = 1.0;
    }
    if (v <= 186) {
        if (m.mTextureScaleX < 0.1)
            m.mTextureScaleX = 20.0;
        if (m.mTextureScaleY < 0.1)
            m.mTextureScaleY = 20.0;
        m.setBrightnessPreset(1);
        m.setShininessPreset(1);
        m.mTransparency = 0;
        m.setEmissionPreset(0);
    }
    m.mShadeStep = 31;
}

int16_t matDesc::upgradeLegacyIndex(int16_t index, int32_t version)
{
    if (version < 144 && index >= 46 && index <= 199)
        return static_cast<int16_t>(index + 19);
    if (version < 200 && index == 255)
        return noMaterialIndex;
    return index;
}

matDesc::PaletteSource matDesc::setPaletteSource(PaletteSource source)
{
    PaletteSource previous = std::move(paletteSource());
    paletteSource() = std::move(source);
    return previous;
}

rgbColor matDesc::paletteColor(const basePlan* sourcePlan, int32_t index)
{
    if (paletteSource())
        return paletteSource()(sourcePlan, index);
    if (sourcePlan != nullptr)
        return sourcePlan->getPaletteColor(index);
    // The colour of a plan that keeps no old palette.
    return rgbColor(255, 255, 0);
}

void matDesc::transferMaterials(MaterialTransferRecord& record, basePlan* target)
{
    record.collect(this);
    MaterialObject::transferMaterials(record, target);
}

matDesc* readMatDescObject(baseIOStream& stream)
{
    return readObjectAs<matDesc>(stream);
}

pattern* readPatternObject(baseIOStream& stream)
{
    return readObjectAs<pattern>(stream);
}

namespace
{
// The plan-wide defaults an old material or category record goes into,
// or null after reporting why there are none.
genPlanInfo* legacyRecordDefaults(plan* floorPlan)
{
    if (floorPlan == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "pln != NULL");
        return nullptr;
    }
    genPlanInfo* defaults = floorPlan->getGenInfo();
    if (defaults == nullptr)
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeNoPlanDefaults);
    return defaults;
}
} // namespace

std::shared_ptr<matDesc> readLegacyMaterialRecord(pictIO& file, plan* floorPlan)
{
    genPlanInfo* defaults = legacyRecordDefaults(floorPlan);
    if (defaults == nullptr)
        return nullptr;
    auto material = std::make_shared<matDesc>();
    file.readObject(*material);
    const int32_t version = file.getVersion();
    if (version <= 302) {
        std::string path;
        if (material->mUsesTexture != 0)
            path = readStringRecord(file, true);
        material->setTextureFile(path, false);
    }
    if (version <= 520 && material->mLegacyPatternMarker) {
        material->mPattern.reset(readLegacyPattern(file, material->mPatternName));
        material->mOwnPattern = material->mPattern ? 1 : 0;
        material->mLegacyPatternMarker = false;
    }
    if (!defaults->planMaterials.add(material, false))
        return nullptr;
    return material;
}

lobject* readLegacyCategoryRecord(pictIO& file, plan* floorPlan)
{
    genPlanInfo* defaults = legacyRecordDefaults(floorPlan);
    if (defaults == nullptr)
        return nullptr;
    auto category = std::make_unique<matCategory>(std::nullopt);
    file.readObject(*category);
    if (file.getVersion() < 300 && category->mNamePending) {
        const std::string name = readStringRecord(file, false);
        if (!name.empty())
            category->mCategoryName = name;
        category->mNamePending = false;
    }
    if (!defaults->addCategory(category.get()))
        return nullptr;
    return category.release();
}

std::string materialTypeName(int32_t type)
{
    if (type < 0)
        return {};
    return getStringListItem(matDesc::typeNamesStringId, type, ',');
}

void registerMaterialTypes()
{
    ObjectFactory::registerObjectType(matDesc::typeId, &ObjectFactory::construct<matDesc>);
    ObjectFactory::registerObjectType(matCategory::typeId, &ObjectFactory::construct<matCategory>);
    registerPatternTypes();
}

// ---- swatch ---------------------------------------------------------------------------------

namespace
{
constexpr double swatchInset = 2.0;
}

DoubleRect matDesc::swatchImageArea(const DoubleRect& rect, bool split)
{
    if (!split)
        return rect;
    DoubleRect area = rect;
    area.left = rect.left + (rect.right - rect.left) / 2.0;
    area.narrow(swatchInset, swatchInset);
    return area;
}

DoubleRect matDesc::swatchPreviewArea(const DoubleRect& rect)
{
    DoubleRect area = rect;
    area.right = rect.left + (rect.right - rect.left) / 2.0;
    area.narrow(swatchInset, swatchInset);
    return area;
}

DoubleRect matDesc::fitSwatchToImage(const DoubleRect& area, int32_t imageWidth, int32_t imageHeight)
{
    const double width = std::fabs(area.width());
    const double height = std::fabs(area.height());
    if (imageWidth <= 0 || imageHeight <= 0 || width <= 0.0 || height <= 0.0 || width == height)
        return area;
    const double aspect = static_cast<double>(imageWidth) / static_cast<double>(imageHeight);
    double fitWidth = width;
    double fitHeight = width / aspect;
    if (fitHeight > height) {
        fitHeight = height;
        fitWidth = height * aspect;
    }
    // Centred, each edge on a whole pixel, whichever way round the area runs.
    const double dx = (width - fitWidth) / 2.0;
    const double dy = (height - fitHeight) / 2.0;
    DoubleRect fitted = area;
    fitted.narrow(dx, dy);
    fitted.left = std::round(fitted.left);
    fitted.top = std::round(fitted.top);
    fitted.right = std::round(fitted.right);
    fitted.bottom = std::round(fitted.bottom);
    return fitted;
}

std::string matDesc::thumbnailPathFor(const std::string& texturePath)
{
    const std::filesystem::path path(texturePath);
    return (path.parent_path() / path.stem()).string() + ".thm";
}

void matDesc::drawSwatch(drawingContext& ctx, const DoubleRect& rect, bool split)
{
    // "No Texture": shown in place of a picture that cannot be drawn.
    constexpr int32_t noTextureStringId = 2853;
    const std::string path = getTexturePath();
    if (!path.empty()) {
        DoubleRect area = swatchImageArea(rect, split);
        std::shared_ptr<imageObj> thumbnail;
        if (!split && !blendsTexture()) {
            const std::string thumbPath = thumbnailPathFor(path);
            std::error_code ec;
            if (std::filesystem::exists(thumbPath, ec) || isArchiveEntryPath(thumbPath))
                thumbnail = imageObj::load(thumbPath);
        }
        // The picture's size decides the shape of its area.
        const std::shared_ptr<imageObj> sized = thumbnail != nullptr ? thumbnail : imageObj::load(path);
        if (sized != nullptr)
            area = fitSwatchToImage(area, sized->getWidth(), sized->getHeight());
        const std::shared_ptr<imageObj> picture = thumbnail != nullptr ? thumbnail : getTextureImage();
        drawImageInRect(ctx, area, picture, findResString(noTextureStringId), static_cast<double>(mTextureAngle));
        if (!split)
            return;
    }
    paintPatternPreview(ctx, split ? swatchPreviewArea(rect) : rect, this);
}
