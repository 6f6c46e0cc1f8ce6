// The description of one material: name, colour, optional texture and bump
// images, the lighting percentages of the 3D views, the surface pattern of
// 2D elevations and sections, and the unit sizes from which the materials
// list counts pieces.
//
// Objects refer to a material by its 16-bit index in the plan's material
// table (materials/materialTable.h), which holds shared materials.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/rgbColor.h"
#include "layers/patterns/FilePattern.h"
#include "materials/MaterialObject.h"
#include "objectmodel/lobject.h"
#include "objectmodel/simpleID.h"
#include "utility/FileList.h"

class drawingContext;
class imageObj;
struct DoubleRect;
class pictIO;
class plan;

// Message codes of materials.
inline constexpr int32_t codeNullMaterialTexture = 314007973;
inline constexpr int32_t codeNullMaterialBump = 314007974;
inline constexpr int32_t codeNullMaterialFiles = 314007975;
inline constexpr int32_t codeNoPlanDefaults = 314002999;
// The file-list kind of texture and bump images.
inline constexpr int32_t textureFileKind = 1;
// The index that means "no material".
inline constexpr int16_t noMaterialIndex = -32768;

class matDesc : public lobject, public privilegedObject
{
public:
    static constexpr int16_t typeId = 57;
    static constexpr int16_t maxNameLength = 64;
    // Resource strings.
    static constexpr int32_t typeNamesStringId = 2072;
    static constexpr int32_t noTextureStringId = 2853;
    static constexpr int32_t typeNameStringId = 6057;
    // Result of the preset queries when no preset matches.
    static constexpr int32_t customPreset = 3;

    // Material types.
    enum Type : uint8_t
    {
        framing = 0,
        brick = 1,
        strip = 2,
        sheet = 3,
        gap = 4,
        area = 5,
        volume = 6,
        concrete = 7,
        tile = 8,
        shingles = 9,
        flooring = 10,
        shakes = 11,
        herringbone = 12,
        octagon = 13,
        hexagon = 14,
        parquet = 15,
        textured = 16,
        earth = 17,
        stars = 18,
        ownPattern = 19,
    };

    matDesc();
    // A material of an old colour-numbered plan: "Color n" with the plan's
    // palette colour.
    matDesc(int32_t colorIndex, int16_t category, const basePlan* sourcePlan);
    matDesc(const matDesc& other);
    matDesc& operator=(const matDesc& other);
    ~matDesc() override;

    void setDefaults();
    void assign(const matDesc& source);
    matDesc* clone() const;
    void copyFrom(const matDesc* source);

    // ---- lobject ------------------------------------------------------------
    int16_t which() const override;
    // A material hands itself, then the materials it carries, to the record.
    void transferMaterials(MaterialTransferRecord& record, basePlan* target) override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    void refreshFromFile() override;
    void setName(const std::string& name) override;
    const OptionalId* getManufacturerKey() const override;
    void setManufacturerKey(int32_t key) override;
    std::vector<std::string> collectReferencedFiles() const override;
    privilegedObject* asPrivilegedObject() override { return this; }
    MaterialObject* asMaterialObject() override { return this; }
    lobject* getMaterialHost() override { return this; }
    const lobject* getMaterialHost() const override { return this; }

    // ---- queries and setters ------------------------------------------------
    const std::string& getName() const { return mName; }
    void setColor(const rgbColor& color);
    void setBlend(bool blend);
    bool blendsTexture() const;
    std::string getTextureFile() const;
    std::string getTexturePath();
    void setTextureFile(const std::string& path, bool refresh);
    std::string getBumpFile() const;
    void setBumpFile(const std::string& path);
    bool hasNoTexture() const { return mTextureFile.getName().empty(); }
    std::shared_ptr<imageObj> getTextureImage();
    std::shared_ptr<imageObj> getTextureImageStored();
    void refreshTextureFile();
    std::string getRelativeTexturePath();
    bool hasCachedImage() const { return mImage != nullptr; }

    // ---- swatch -------------------------------------------------------------
    // The small picture of the material in lists and dialogs: its texture
    // (or the texture's thumbnail) and, beside it when split or alone when
    // there is no texture, its pattern preview. The rectangle is in device
    // pixels.
    void drawSwatch(drawingContext& ctx, const DoubleRect& rect, bool split);
    // Where the picture goes: the whole rectangle, or its right half shrunk
    // by 2 pixels on every side when split.
    static DoubleRect swatchImageArea(const DoubleRect& rect, bool split);
    // Where the pattern preview goes when split: the left half shrunk by 2
    // pixels on every side.
    static DoubleRect swatchPreviewArea(const DoubleRect& rect);
    // The largest rectangle of the image's aspect centred in the area, its
    // edges rounded to whole pixels (the area itself when it is square or
    // the image has no size).
    static DoubleRect fitSwatchToImage(const DoubleRect& area, int32_t imageWidth, int32_t imageHeight);
    // The thumbnail file of a texture: its folder, its title and ".thm".
    static std::string thumbnailPathFor(const std::string& texturePath);

    rgbColor getShadedColor(int32_t level) const;
    rgbColor getShadedPatternColor(int32_t level) const;
    int32_t getBrightnessPreset() const;
    int32_t getShininessPreset() const;
    void setBrightnessPreset(int32_t n);
    void setShininessPreset(int32_t n);
    void setEmissionPreset(int32_t n);
    bool drawsSurfacePattern() const;
    bool isDrywall() const;
    int16_t getWallUnitLength() const;
    int16_t getThickness() const;
    bool equals(const matDesc& other) const;

    // ---- old records --------------------------------------------------------
    static int16_t upgradeLegacyIndex(int16_t index, int32_t version);
    // The plan palette used when old colour-numbered records are converted;
    // the plan module installs it. Returns the previous source.
    using PaletteSource = std::function<rgbColor(const basePlan* sourcePlan, int32_t index)>;
    static PaletteSource setPaletteSource(PaletteSource source);
    static rgbColor paletteColor(const basePlan* sourcePlan, int32_t index);

    // ---- fields -------------------------------------------------------------
    std::string mName;
    int16_t mTableIndex = 0;
    uint16_t mFlags = 0;
    int16_t mCategory = -1;
    rgbColor mColor{255, 255, 255};
    uint8_t mType = area;
    rgbColor mPatternColor;
    uint16_t mPatternWeight = 0;
    int16_t mUnitLength = 0;
    int16_t mUnitWidth = 0;
    int16_t mThickness = 0;
    int16_t mJointWidth = 0;
    uint8_t mStripCount = 0;
    int16_t mPatternAngle = 0;
    double mTextureScaleX = 20.0;
    double mTextureScaleY = 20.0;
    patternName mPatternName;
    std::unique_ptr<pattern> mPattern;
    uint8_t mOwnPattern = 0;
    double mPatternScale = 1.0;
    uint8_t mAmbient = 60;
    uint8_t mDiffuse = 60;
    uint8_t mSpecular = 30;
    uint8_t mShininess = 60;
    uint8_t mEmission = 0;
    uint8_t mTransparency = 0;
    uint8_t mShadeStep = 31;
    uint8_t mSurfaceOptionA = 0;
    uint8_t mSurfaceOptionB = 0;
    uint8_t mSurfaceOptionC = 0;
    uint8_t mBumpEnabled = 0;
    double mBumpAmount = 1.0;
    int16_t mTextureAngle = 0;
    double mTextureOffsetX = 0.0;
    double mTextureOffsetY = 0.0;
    double mPatternOffsetX = 0.0;
    double mPatternOffsetY = 0.0;
    uint8_t mUsesTexture = 0;
    uint8_t mNullMaterial = 0;
    std::string mDxfCode;
    FileListRef mTextureFile;
    FileListRef mBumpFile;
    std::unique_ptr<OptionalId> mManufacturerKey;
    std::unique_ptr<edgeListRecord> mExtra;
    // Old records: a pattern follows the material as records of its own.
    bool mLegacyPatternMarker = false;

private:
    void copyStoredFields(const matDesc& source);
    void rebuildPatternFrom(const matDesc& source);
    void readOld(baseIOStream& stream);
    void loadTextureImage();

    std::shared_ptr<imageObj> mImage;
};

// The material that keeps a shared reference for edit operations; its
// extent is the single point (0, 0).
class ManagedMatDesc
{
public:
    explicit ManagedMatDesc(std::shared_ptr<matDesc> material) : mMaterial(std::move(material)) {}
    const std::shared_ptr<matDesc>& getMaterial() const { return mMaterial; }
    Location getExtentPoint() const { return {0.0, 0.0}; }

private:
    std::shared_ptr<matDesc> mMaterial;
};

// Reads the oldest material record (file versions up to 190) into material.
void readOldMatDesc(matDesc* material, baseIOStream& stream);
// One object record read as a material or a pattern; null for type -1.
matDesc* readMatDescObject(baseIOStream& stream);
pattern* readPatternObject(baseIOStream& stream);

// The material and category records of old plan files (record kinds 57,
// 214 and 58), read from the record in the file's buffer and added to the
// plan's table and category list: the material (category) added, or null
// when the plan has no plan-wide defaults or refused it.
std::shared_ptr<matDesc> readLegacyMaterialRecord(pictIO& file, plan* floorPlan);
lobject* readLegacyCategoryRecord(pictIO& file, plan* floorPlan);

// The name of a material type (resource string 2072); "" beyond the list.
std::string materialTypeName(int32_t type);

// Registers the material classes with the object factory.
void registerMaterialTypes();
