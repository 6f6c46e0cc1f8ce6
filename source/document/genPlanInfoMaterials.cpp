// The plan's materials, default materials, material categories and fill
// patterns.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/genPlanInfoTables.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/ArtUtil.h"
#include "geometry/Clr2Matl.h"
#include "geometry/DraftUnits.h"
#include "materials/matDesc.h"
#include "materials/matStrings.h"

namespace
{
constexpr int32_t codePatternIndex = 314007943;
constexpr int32_t codeCategoryNotStored = 314007734;
constexpr int32_t codeNamesMadeUnique = 272032212;
constexpr int32_t firstFilePatternNumber = 20;
// Material types past the last known one.
constexpr uint8_t lastKnownMaterialType = 18;

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool sameIgnoringCase(const std::string& a, const char* b)
{
    const size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The default materials whose material keeps its name when the defaults
// are set up.
bool keepsItsName(int32_t k)
{
    switch (k) {
    case 7:
    case 29:
    case 30:
    case 31:
    case 33:
    case 34:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
        return true;
    default:
        return false;
    }
}
} // namespace

// ---- materials ------------------------------------------------------------------------------------

bool genPlanInfo::addMaterial(const std::shared_ptr<matDesc>& material, bool reuse)
{
    return planMaterials.add(material, reuse);
}

void genPlanInfo::setMaterial(int16_t index, const std::shared_ptr<matDesc>& material)
{
    planMaterials.setAt(index, material);
}

std::shared_ptr<matDesc> genPlanInfo::getMaterialEntry(int32_t index) const
{
    if (index < 0 || index > INT16_MAX)
        return {};
    return planMaterials.get(static_cast<int16_t>(index));
}

matDesc* genPlanInfo::getDefaultMaterial(int32_t index) const
{
    return getMaterialEntry(index).get();
}

int16_t genPlanInfo::findMaterialIndex(const matDesc& material)
{
    return planMaterials.findOrAdd(material);
}

void genPlanInfo::remapMaterialIndex(int16_t& reference, const genPlanInfo& source)
{
    const std::shared_ptr<matDesc> material = source.getMaterialEntry(reference);
    reference = material ? findMaterialIndex(*material) : noMaterial;
}

void genPlanInfo::normaliseMaterialTypes()
{
    for (size_t i = 0; i < planMaterials.size(); ++i) {
        const std::shared_ptr<matDesc> m = planMaterials.get(static_cast<int16_t>(i));
        if (m && m->mNullMaterial == 0 && m->mType > lastKnownMaterialType && m->mPattern == nullptr)
            m->mType = matDesc::area;
    }
}

void genPlanInfo::makeMaterialNamesUnique()
{
    const auto count = static_cast<int32_t>(planMaterials.size());
    auto usable = [this](int32_t i) {
        const std::shared_ptr<matDesc> m = planMaterials.get(static_cast<int16_t>(i));
        return m && m->mNullMaterial == 0 ? m : std::shared_ptr<matDesc>();
    };
    for (int32_t i = 0; i < count; ++i) {
        const std::shared_ptr<matDesc> earlier = usable(i);
        if (!earlier)
            continue;
        for (int32_t j = i + 1; j < count; ++j) {
            const std::shared_ptr<matDesc> later = usable(j);
            // One material held in two entries is not a pair of materials.
            if (!later || later == earlier || !earlier->equals(*later))
                continue;
            std::set<std::string> names;
            for (int32_t k = 0; k < count; ++k) {
                if (const std::shared_ptr<matDesc> m = planMaterials.get(static_cast<int16_t>(k)))
                    names.insert(upperCase(m->getName()));
            }
            const std::string oldName = later->getName();
            later->setName(ArtUtil::makeUniqueName(oldName, names));
            MessagingSystem::instance().postWithTwoArguments(__FILE__, __LINE__, informationKind, codeNamesMadeUnique,
                                                             std::nullopt, std::string(), oldName, later->getName());
        }
    }
}

// ---- default materials ----------------------------------------------------------------------------

void genPlanInfo::clearUnusedDefaults()
{
    for (int32_t index : {29, 30, 33})
        defaultMaterials[static_cast<size_t>(index)] = -1;
}

void genPlanInfo::setUpDefaultMaterials(const LegacyColourTable* olderPlan)
{
    if (defaultMaterialsReady)
        return;
    auto& m = defaultMaterials;
    m.fill(-1);

    if (olderPlan != nullptr) {
        const int32_t paint = findCategory("Paint/Colors");
        std::array<int16_t, Clr2Matl::colorCount> noted{};
        for (int32_t i = 0; i < Clr2Matl::colorCount; ++i) {
            auto material = std::make_shared<matDesc>();
            material->mName = "Color " + std::to_string(i + 1);
            material->mColor = olderPlan->colour(i);
            material->mCategory = static_cast<int16_t>(paint);
            noted[static_cast<size_t>(i)] = addMaterial(material, true) ? planMaterials.findSame(material) : -1;
            if (noted[static_cast<size_t>(i)] == noMaterial)
                noted[static_cast<size_t>(i)] = -1;
        }
        Clr2Matl::instance().setTable(noted);
        for (int32_t j = 0; j < LegacyColourTable::kNumLegacyDefaultColors; ++j) {
            const int32_t c = olderPlan->defaultColourNumber(j);
            if (c >= 0 && c < Clr2Matl::colorCount)
                m[static_cast<size_t>(j)] = noted[static_cast<size_t>(c)];
        }
    }

    const auto was = m;
    m[27] = was[2];
    m[28] = was[20];
    m[7] = 31;
    m[29] = 36;
    m[32] = was[0];
    m[30] = 41;
    m[31] = 4;
    m[37] = 31;
    m[34] = 31;
    m[38] = was[22];
    m[35] = was[14];
    m[39] = was[3];
    m[36] = was[5];
    m[8] = was[0];
    m[42] = was[0];
    m[40] = 41;
    m[41] = was[17];

    for (int32_t k = 0; k < defaultMaterialCount; ++k) {
        if (keepsItsName(k))
            continue;
        matDesc* material = getDefaultMaterial(m[static_cast<size_t>(k)]);
        const std::string category = genPlanInfoTables::defaultCategoryName(k);
        if (material != nullptr && !category.empty())
            material->setName(material->getName() + "' " + category);
    }
    defaultMaterialsReady = true;
}

void genPlanInfo::makeWallLayerMaterials(const LegacyColourTable* olderPlan)
{
    constexpr size_t count = 65;
    const std::vector<std::string> names = loadMatStrings(metricUnits != 0 ? "WALLLAYERSM" : "WALLLAYERS", count);
    const std::vector<std::string> codes = loadMatStrings("WALLDXFCODE", count);
    makeWallLayerMaterials(names, codes, olderPlan);
}

void genPlanInfo::makeWallLayerMaterials(const std::vector<std::string>& names, const std::vector<std::string>& dxfCodes,
                                         const LegacyColourTable* olderPlan)
{
    const bool metric = metricUnits != 0;
    const int32_t u = metric ? 10 : 16;
    const int32_t g = metric ? 25 : 16;
    const int32_t G = metric ? 30 : 12;
    const int m = metric ? 1 : 0;
    const double s = metric ? 2.5 : 1.0;

    static constexpr int16_t t1[2][8][3] = {
        {{32, 128, 64}, {48, 128, 64}, {64, 128, 64}, {64, 256, 64}, {128, 256, 64}, {128, 256, 128}, {96, 96, 48},
         {128, 256, 128}},
        {{76, 230, 110}, {90, 290, 90}, {90, 290, 90}, {100, 400, 100}, {200, 400, 100}, {200, 400, 200},
         {150, 150, 75}, {200, 400, 200}},
    };
    static constexpr int16_t t8[2][4][3] = {
        {{64, 64, 4}, {96, 96, 4}, {144, 144, 4}, {192, 192, 4}},
        {{100, 100, 6}, {150, 150, 6}, {200, 200, 6}, {300, 300, 6}},
    };
    static constexpr int16_t j8[2][4] = {{1, 6, 8, 8}, {2, 9, 12, 12}};
    static constexpr int32_t lengths[] = {64, 128, 196, 128, 128, 56, 78, 384, 48, 192, 0};

    std::array<int32_t, 12> occurrence{};
    auto to16 = [](double v) { return static_cast<int16_t>(std::lround(v)); };

    for (int32_t i = 0; i < genPlanInfoTables::wallLayerMaterialCount; ++i) {
        auto material = std::make_shared<matDesc>();
        const auto index = static_cast<size_t>(i);
        material->mName = index < names.size() ? names[index] : std::string();
        material->mDxfCode = index < dxfCodes.size() ? dxfCodes[index] : std::string();
        material->mTableIndex = static_cast<int16_t>(i);
        const uint8_t kind = genPlanInfoTables::wallLayerMaterialKind(i);
        material->mType = kind;
        material->mColor = olderPlan != nullptr ? olderPlan->colour(genPlanInfoTables::wallLayerMaterialColourNumber(i))
                                                : rgbColor(0, 0, 0);
        material->mStripCount = 1;
        material->mPatternAngle = (i == 46 || i == 47 || i == 61 || i == 62) ? 90 : 0;
        material->mTextureAngle = 0;
        material->mTextureScaleX = 20.0;
        material->mTextureScaleY = 20.0;

        const int32_t n = occurrence[kind]++;
        switch (kind) {
        case 0:
            material->mUnitLength = metric ? static_cast<int16_t>(n % 2 == 0 ? 450 : 600)
                                           : static_cast<int16_t>((n % 2 == 0 ? 16 : 24) * u);
            material->mUnitWidth = to16(material->mUnitLength * 12 * 0.0625);
            material->mThickness = static_cast<int16_t>(metric ? 38 : 24);
            break;
        case 1: {
            const int32_t k = std::min(n, 7);
            material->mUnitLength = t1[m][k][0];
            material->mUnitWidth = t1[m][k][1];
            material->mThickness = t1[m][k][2];
            material->mJointWidth = static_cast<int16_t>(metric ? 10 : 6);
            break;
        }
        case 2: {
            const int32_t length = n < static_cast<int32_t>(std::size(lengths)) ? lengths[n] : 0;
            material->mUnitLength = to16(length * s);
            material->mUnitWidth = 0;
            material->mThickness = static_cast<int16_t>(n < 5 ? (metric ? 20 : 12) : (metric ? 35 : 24));
            material->mJointWidth = static_cast<int16_t>(n < 5 ? (metric ? -25 : -16) : (metric ? 3 : 2));
            break;
        }
        case 3:
            material->mUnitLength = static_cast<int16_t>(4 * G * u);
            material->mUnitWidth = static_cast<int16_t>(8 * G * u);
            material->mThickness = static_cast<int16_t>(metric ? 18 : 12);
            break;
        case 7:
            material->mThickness = static_cast<int16_t>(4 * u);
            break;
        case 8: {
            const int32_t k = std::min(n, 3);
            material->mUnitLength = t8[m][k][0];
            material->mUnitWidth = t8[m][k][1];
            material->mThickness = t8[m][k][2];
            material->mJointWidth = j8[m][k];
            break;
        }
        case 9:
            material->mUnitLength = static_cast<int16_t>(14 * g);
            material->mUnitWidth = static_cast<int16_t>(8 * g);
            material->mJointWidth = static_cast<int16_t>(-7 * g);
            break;
        case 11:
            material->mUnitLength = static_cast<int16_t>(18 * g);
            material->mUnitWidth = static_cast<int16_t>(8 * g);
            material->mJointWidth = static_cast<int16_t>(-9 * g);
            break;
        default:
            break;
        }
        addMaterial(material, false);
    }
}

void genPlanInfo::setUpNewPlanDefaults(const LegacyColourTable* olderPlan)
{
    makeWallLayerMaterials(olderPlan);
    ensureWallFraming();
    ensureTrussFraming();
    makeStandardCategories();
    setUpDefaultMaterials(olderPlan);
    clearUnusedDefaults();
    ensureWallTypes(1537);
}

void genPlanInfo::collectUsedMaterials(const Document* document, std::set<int16_t>& indices) const
{
    for (int16_t index : defaultMaterials)
        indices.insert(index);
    for (const WallType& type : lineHead) {
        // Every layer's material; the last line belongs to no layer.
        for (size_t i = 0; i + 1 < type.getLineCount(); ++i)
            indices.insert(static_cast<int16_t>(type.getLine(i).wloMaterialID));
    }
    if (roofDefaults != nullptr)
        roofDefaults->collectUsedMaterialIds(this, indices);
    for (const lobject* object : gpiDefaultObjects) {
        if (object != nullptr)
            object->collectUsedMaterialIds(this, indices);
    }
    if (document == nullptr)
        return;
    document->forEachObject([this, &indices](lobject& object) { object.collectUsedMaterialIds(this, indices); });
    for (int16_t floor = 0; floor < document->getFloorCount(); ++floor) {
        if (const plan* floorPlan = document->getFloorPlan(floor))
            floorPlan->collectUsedMaterialIds(this, indices);
    }
}

// ---- material categories ----------------------------------------------------------------------------

bool genPlanInfo::addCategory(lobject* category)
{
    if (category == nullptr)
        return false;
    hasMaterialCategories = true;
    for (lobject*& slot : materialCategories) {
        if (slot == nullptr) {
            slot = category;
            return true;
        }
    }
    materialCategories.push_back(category);
    return true;
}

int32_t genPlanInfo::findCategory(const char* name) const
{
    if (!hasMaterialCategories || name == nullptr)
        return -1;
    for (size_t i = 0; i < materialCategories.size(); ++i) {
        const auto* category = dynamic_cast<const matCategory*>(materialCategories[i]);
        if (category != nullptr && category->mCategoryName && sameIgnoringCase(*category->mCategoryName, name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool genPlanInfo::makeStandardCategories()
{
    if (hasMaterialCategories)
        return false;
    hasMaterialCategories = true;
    for (int32_t i = 0; i < genPlanInfoTables::standardCategoryCount; ++i) {
        const std::string name = genPlanInfoTables::standardCategoryName(i);
        if (name.empty())
            continue;
        auto* category = new matCategory(name);
        if (!addCategory(category)) {
            delete category;
            MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, codeCategoryNotStored);
            return false;
        }
    }
    for (int32_t i = 0; i < genPlanInfoTables::wallLayerMaterialCount; ++i) {
        const std::shared_ptr<matDesc> material = getMaterialEntry(i);
        if (material && material->mCategory < 0)
            material->mCategory = genPlanInfoTables::wallLayerMaterialCategory(i);
    }
    return true;
}

// ---- fill patterns ----------------------------------------------------------------------------------

filePattern* genPlanInfo::getFilePattern(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= filePatterns.size()) {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, codePatternIndex);
        return nullptr;
    }
    return &filePatterns[static_cast<size_t>(index)];
}

int32_t genPlanInfo::addFilePattern(filePattern& source)
{
    // Pattern numbers are 16-bit and start at 20.
    if (filePatterns.size() >= static_cast<size_t>(INT16_MAX - firstFilePatternNumber))
        return 0;
    filePattern& entry = filePatterns.emplace_back();
    entry.slotValue = source.slotValue;
    entry.name = source.name;
    entry.mPattern = std::move(source.mPattern);
    entry.legacyPending = source.legacyPending;
    entry.scale = source.scale;
    return static_cast<int32_t>(filePatterns.size() - 1);
}

void genPlanInfo::remapPatternNumber(int16_t& reference, genPlanInfo& source, genPlanInfo& target)
{
    const int32_t p = reference;
    if (&source == &target || p < firstFilePatternNumber ||
        static_cast<size_t>(p - firstFilePatternNumber) >= source.filePatterns.size())
        return;
    filePattern* pattern = source.getFilePattern(p - firstFilePatternNumber);
    if (pattern == nullptr)
        return;
    for (size_t i = 0; i < target.filePatterns.size(); ++i) {
        if (target.filePatterns[i].equals(*pattern)) {
            reference = static_cast<int16_t>(i + firstFilePatternNumber);
            return;
        }
    }
    filePattern copy(*pattern);
    const size_t before = target.filePatterns.size();
    const int32_t index = target.addFilePattern(copy);
    if (target.filePatterns.size() == before)
        return;
    reference = static_cast<int16_t>(index + firstFilePatternNumber);
}
