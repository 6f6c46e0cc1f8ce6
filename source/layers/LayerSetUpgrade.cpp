// Upgrades of layer sets read from older files, and the legacy layer
// records of the oldest plan files.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "error/MessagingSystem.h"
#include "layers/LayerObject.h"
#include "layers/LayerSet.h"
#include "objectmodel/baseIOStream.h"

namespace
{
bool bitOf(uint32_t word, int bit)
{
    return ((word >> bit) & 1u) != 0;
}
} // namespace

// ---- small helpers ---------------------------------------------------------------------

layerSpec& layerSet::at(int32_t id)
{
    if (layerSpec* spec = find(id))
        return *spec;
    return *layerSpec::create(*this, id);
}

// 3D(target) := displayed(source)
void layerSet::set3DFrom(int32_t target, int32_t source)
{
    at(target).set3D(at(source).isDisplayed());
}

// target := attributes of source
void layerSet::copyFrom(int32_t target, int32_t source)
{
    const layerSpec& from = at(source);
    at(target).copyAttributes(from);
}

void layerSet::defaultNameOf(int32_t id)
{
    at(id).setDefaultName();
}

void layerSet::legacyNameOf(int32_t id, int32_t version)
{
    layerSpec& spec = at(id);
    const std::string current = spec.mName;
    spec.applyLegacyName(current, version);
}

// ---- after every read ------------------------------------------------------------------

void layerSet::upgradeAfterRead(int32_t v)
{
    if (v < 626) {
        at(19).resetAttributes();
        legacyNameOf(19, v);
        at(19).mColor = rgbColor(128, 64, 0);
    }
    if (v < 628) {
        for (int32_t id = 26; id <= 30; ++id) {
            at(id).resetAttributes();
            legacyNameOf(id, v);
        }
        for (int32_t id : {26, 27, 28, 30})
            at(id).mColor = rgbColor(getStandardPaletteColor(2, false));
        at(29).mColor = rgbColor(getStandardPaletteColor(7, false));
        at(28).mLineStyle = 3;
    }
    if (v < 821) {
        for (int32_t id : {31, 32}) {
            copyFrom(id, 3);
            defaultNameOf(id);
            legacyNameOf(id, v);
            at(id).setDisplayed(false);
            at(id).set3D(true);
        }
    }
    if (v < 1015) {
        copyFrom(-61, 3);
        at(-61).set3D(true);
    }
    if (v < 1024) {
        at(17).setDisplayed(false);
        at(18).setDisplayed(true);
    }
    if (v < 1051)
        copyFrom(-65, -24);
    if (v < 1081) {
        copyFrom(-66, 19);
        at(-66).setDisplayed(false);
        at(-66).setFlag(layerSpec::flagLock, true);
    }
    if (v < 1402)
        copyFrom(-76, -7);
    if (v < 1429)
        for (int32_t id = -77; id >= -84; --id)
            copyFrom(id, -20);
    if (v < 1469)
        at(-84).setDisplayed(false);
    if (v != 0)
        upgradeFromVersion(v);
}

void layerSet::upgradeFromVersion(int32_t v)
{
    if (v < 968)
        defaultNameOf(-21);
    if (v <= 976) {
        for (auto& entry : mLayers)
            entry.second->setFlag(layerSpec::flagSelected, false);
        at(0).setFlag(layerSpec::flagSelected, true);
    }
    if (v < 983)
        set3DFrom(16, -22);
    if (v < 989)
        defaultNameOf(-31);
    if (v <= 990)
        for (int32_t id : {-5, -25, -30, -27, -10, -6, -36, -8, -9, 21})
            set3DFrom(id, id);
    if (v < 992)
        defaultNameOf(-30);
    if (v <= 992)
        at(-37).set3D(at(-25).isDisplayed() || at(-5).isDisplayed());
    if (v < 995) {
        for (int32_t id : {-23, -12, -11, -18, -38})
            set3DFrom(id, -23);
        set3DFrom(-28, -28);
    }
    if (v < 996) {
        at(-24).set3D(at(16).is3D());
        at(-65).set3D(at(16).is3D());
    }
    if (v < 1005)
        for (int32_t id : {-35, -34, -41})
            at(id).set3D(at(-6).is3D());
    if (v < 1006) {
        at(13).set3D(at(10).is3D());
        at(-54).set3D(at(10).is3D());
        at(12).set3D(at(11).is3D());
    }
    if (v < 1008)
        at(7).set3D(at(-6).is3D());
    if (v <= 1008)
        for (int32_t id : {25, 26, 30, 29})
            at(id).set3D(at(21).is3D());
    if (v < 1010)
        set3DFrom(-7, -7);
    if (v < 1085) {
        at(-68).mColor = at(-3).mColor;
        at(-67).mColor = at(-3).mColor;
    }
    if (v < 1320) {
        copyFrom(-71, -10);
        at(-71).mLineStyle = 1;
    }
    if (v <= 1358) {
        defaultNameOf(-50);
        at(-50).set3D(true);
        if (v > 1104)
            at(-50).setDisplayed(true);
    }
}

// ---- upgrades with plan-wide information -----------------------------------------------

void layerSet::upgradeWithPlanOptions(int32_t v, const uint32_t optionBits[3], bool productFlag,
                                      const uint32_t* framingFlagWords)
{
    if (v < 983 && at(16).isDisplayed())
        at(16).set3D(true);
    if (v < 987) {
        const bool keep = !(bitOf(optionBits[0], 22) && bitOf(optionBits[0], 23) && bitOf(optionBits[0], 29));
        at(5).set3D(keep);
        at(3).set3D(keep && at(-52).isDisplayed());
        at(2).set3D(keep && at(-52).isDisplayed());
        at(1).set3D(keep && at(-53).isDisplayed());
        at(4).set3D(keep && at(-51).isDisplayed());
    }
    if (v < 988 && !productFlag && !at(-16).isDisplayed())
        at(10).setDisplayed(false);
    if (v < 996) {
        at(-24).set3D(at(16).is3D());
        at(-65).set3D(at(16).is3D());
    }
    if (v >= 689 && v <= 1084 && framingFlagWords) {
        at(-67).setDisplayed(bitOf(framingFlagWords[0], 17));
        at(-68).setDisplayed(bitOf(framingFlagWords[1], 17));
    }
    upgradeFromOptionBits(v, optionBits);
    if (v < 976)
        makeNamesUnique();
}

void layerSet::upgradeFromOptionBits(int32_t v, const uint32_t optionBits[3])
{
    if (v > 1013)
        return;
    struct Row
    {
        int word;
        int bit;
        std::initializer_list<int32_t> ids;
    };
    if (bitOf(optionBits[0], 30))
        shapeFramingView();
    const Row rows[] = {
        {1, 29, {-6, -35, -34, -41, 7}},
        {1, 26, {-10}},
        {2, 9, {-44}},
        {2, 12, {-45}},
        {2, 11, {-46}},
        {1, 3, {-27, -69}},
        {0, 28, {19}},
        {1, 28, {-8}},
        {1, 27, {-9}},
        {0, 22, {3, 2}},
        {2, 10, {-43}},
        {0, 24, {-57}},
        {0, 23, {1, 5}},
        {0, 26, {16, -24, -65}},
        {1, 4, {21, 25, 26, 30, 29}},
        {0, 29, {4}},
        {0, 27, {-25, -5, 19, -37}},
        {2, 13, {-61, 31, 32}},
    };
    for (const Row& row : rows)
        if (bitOf(optionBits[row.word], row.bit))
            for (int32_t id : row.ids)
                at(id).set3D(false);
}

void layerSet::upgrade3DFlags(int32_t v, const uint32_t optionBits[3])
{
    if (v < 366)
        set3DFrom(21, -30);
    if (v < 980)
        set3DFrom(-56, -19);
    if (v < 984)
        set3DFrom(-57, -18);
    if (v < 985)
        set3DFrom(19, -11);
    if (v < 986) {
        set3DFrom(-58, -15);
        set3DFrom(-59, -14);
    }
    if (v < 987) {
        const bool d2 = at(-2).isDisplayed();
        at(5).set3D(d2);
        at(3).set3D(d2 && at(-52).isDisplayed());
        at(2).set3D(d2 && at(-52).isDisplayed());
        at(1).set3D(d2 && at(-53).isDisplayed());
        at(4).set3D(d2 && at(-51).isDisplayed());
    }
    if (v < 988)
        set3DFrom(10, -16);
    if (v < 989) {
        set3DFrom(-31, -31);
        set3DFrom(-28, -31);
    }
    if (v <= 990) {
        set3DFrom(-49, -49);
        set3DFrom(11, 11);
    }
    upgradeFromOptionBits(v, optionBits);
    if (v < 976)
        makeNamesUnique();
}

void layerSet::upgradeLayoutSet(int32_t v)
{
    if (v < 976)
        makeNamesUnique();
    if (v <= 1030)
        for (int32_t id : {0, -1, -4})
            at(id).resetAttributes();
}

void layerSet::upgradeNames(int32_t v)
{
    if (v < 976)
        makeNamesUnique();
}

// ---- the plan-level layer description of old plans -------------------------------------

void layerSet::convertLegacyPlanLayers(int32_t v, const LegacyPlanLayers* plan)
{
    if (!plan) {
        if (MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "lpi != NULL"))
            breakIntoDebugger();
        return;
    }
    LegacyPlanLayers description = *plan;
    if (v < 230)
        description.colorIndex[20] = 0;
    for (int i = 0; i < 32; ++i) {
        const int32_t id = -(i + 1);
        if (id == -29) {
            convertRoomAreaLayers();
            continue;
        }
        layerSpec& spec = at(id);
        spec.setDisplayed(bitOf(description.displayMask, i));
        if (id == -18 || id == -23 || id == -24 || id == -25 || id == -28)
            spec.setFlag(layerSpec::flagReference, true);
        spec.mColor = rgbColor(getStandardPaletteColor(description.colorIndex[i], false));
        spec.mLineWeight = description.weight[i];
        spec.mLineStyle = description.style[i];
    }
    if (v < 118) {
        if (description.option4) {
            at(-39).setDisplayed(true);
            at(-19).setDisplayed(true);
        }
        if (description.option8)
            at(-20).setDisplayed(true);
        for (int32_t id : {-23, -25, -24, -65, -38, -22})
            at(id).setDisplayed(true);
    }
    if (v < 126)
        at(-17).setDisplayed(true);
    if (v < 159)
        at(-28).setDisplayed(true);
    if (v < 185) {
        at(-27).setDisplayed(true);
        at(-69).setDisplayed(true);
    }
    if (v <= 1319) {
        copyFrom(-71, -10);
        at(-71).mLineStyle = 1;
    }
}

void layerSet::convertRoomAreaLayers()
{
    copyFrom(-29, -13);
    if (at(-13).isDisplayed() && at(-14).isDisplayed()) {
        at(-29).setDisplayed(true);
        at(-13).setDisplayed(false);
        at(-14).setDisplayed(false);
    } else {
        at(-29).setDisplayed(false);
    }
}

void layerSet::copyLegacyBuiltinAttributes(int32_t v)
{
    if (v > 305)
        return;
    copyFrom(-33, -28);
    at(-33).mLineStyle = 1;
    copyFrom(-34, -6);
    at(-34).mLineStyle = 1;
    copyFrom(-35, -6);
    copyFrom(-36, -12);
    copyFrom(-37, -12);
    copyFrom(-38, -23);
    copyFrom(-39, -19);
    copyFrom(-42, -4);
    copyFrom(-40, -4);
    copyFrom(-41, -6);
    at(-32).setDisplayed(true);
}

void layerSet::fillMissingCabinetLayers()
{
    copyFrom(-34, -6);
    copyFrom(-35, -6);
    copyFrom(-41, -6);
    copyFrom(-36, -12);
    if (at(-34).mLineStyle == 0)
        at(-34).mLineStyle = 1;
}

// ---- record 231: a block of layers -----------------------------------------------------

void layerSet::readLegacyBlock(baseIOStream& stream, bool* addDefaultLayers)
{
    const int32_t v = stream.getVersion();
    int16_t first = 0;
    stream.read2(first);
    if (first < 200) {
        if (!addDefaultLayers) {
            if (MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "s.getDocPtr() != NULL"))
                breakIntoDebugger();
        } else {
            *addDefaultLayers = false;
        }
        for (int32_t id = first; id < first + 20; ++id) {
            layerSpec& spec = at(id);
            spec.read(stream);
            std::string name;
            if (v > 299) {
                stream.readString(name);
            } else {
                char buffer[33] = {};
                stream.readBytes(buffer, 32);
                name.assign(buffer, strnlen(buffer, 32));
            }
            spec.applyLegacyName(name, v);
        }
    } else {
        for (int32_t id = -1; id >= -mLegacyBuiltinCount; --id)
            at(id).read(stream);
        if (mLegacyBuiltinCount < 34)
            fillMissingCabinetLayers();
    }
}

// ---- records 190 and 191: the layer descriptions of the oldest plans -------------------

namespace
{
constexpr int32_t kDescriptionBytes = 20;
constexpr uint32_t kTraceOddDescriptionCount = 314008844;

void assertFailed(const char* file, int32_t line, const char* condition)
{
    if (MessagingSystem::instance().reportAssertion(file, line, -1, condition))
        breakIntoDebugger();
}
} // namespace

void layerSet::readLegacyDescriptions(baseIOStream& stream, bool isLayout, LegacyTextOffsets& offsets,
                                      const bool* addDefaultLayers)
{
    if (!addDefaultLayers) {
        assertFailed(__FILE__, __LINE__, "lun.getDocPtr() != NULL");
        return;
    }
    if (!*addDefaultLayers)
        return;
    const int32_t v = stream.getVersion();
    if (v >= 300) {
        assertFailed(__FILE__, __LINE__, "s.getVersion() < 300");
        return;
    }
    int16_t shortCount = 0;
    stream.read2(shortCount);
    stream.skip(2);
    if (shortCount < 1) {
        assertFailed(__FILE__, __LINE__, "numItems > 0");
        return;
    }
    const size_t count = stream.checkCount(shortCount, kDescriptionBytes);
    if (count != 200 && count != 101)
        debugTrace(__FILE__, __LINE__, kTraceOddDescriptionCount);

    struct Description
    {
        uint8_t flags = 0;
        uint8_t colorIndex = 0;
        uint8_t weight = 0;
        uint8_t style = 0;
        uint16_t textOffset = 0;
    };
    std::vector<Description> descriptions;
    descriptions.reserve(std::min<size_t>(count, 200));
    for (size_t i = 0; i < count; ++i) {
        // Each description fills a 20-byte slot: the object's base part
        // (4 bytes), its six bytes of fields, then unused bytes.
        const int64_t slotStart = stream.tell();
        Description d;
        stream.skip(4);
        stream.read1(d.flags);
        stream.read1(d.colorIndex);
        stream.read1(d.weight);
        stream.read1(d.style);
        stream.readValue(d.textOffset);
        stream.skip(kDescriptionBytes - (stream.tell() - slotStart));
        if (descriptions.size() < 200)
            descriptions.push_back(d);
    }

    for (int32_t id = userLayerCount(); id < 200; ++id)
        if (!hasLayer(id))
            layerSpec::create(*this, id);
    if (v <= 214)
        at(4).setDisplayed(false);

    auto mapped = [&](int32_t position) { return isLayout ? position : translateOldLayerId(position, v); };
    offsets.fill(0);
    int32_t displayedCount = 0;
    int32_t position = 0;
    for (; position < static_cast<int32_t>(descriptions.size()); ++position) {
        const Description& d = descriptions[static_cast<size_t>(position)];
        const int32_t id = mapped(position);
        layerSpec& spec = at(id);
        spec.setDisplayed((d.flags & 0x01) != 0);
        spec.setFlag(layerSpec::flagLock, (d.flags & 0x02) != 0);
        spec.setFlag(layerSpec::flagReference, (d.flags & 0x08) != 0);
        spec.setFlag(layerSpec::flagUsedByObjects, (d.flags & 0x20) != 0);
        spec.mColor = rgbColor(getStandardPaletteColor(d.colorIndex, false));
        spec.mLineWeight = d.weight;
        spec.mLineStyle = d.style;
        if (id >= 0 && id < static_cast<int32_t>(offsets.size()))
            offsets[static_cast<size_t>(id)] = id < 26 ? 0 : d.textOffset;
        if ((d.flags & 0x01) != 0)
            ++displayedCount;
        if (id >= 199) {
            ++position;
            break;
        }
    }
    const bool showRest = displayedCount > 20;
    for (; position < 200; ++position) {
        const int32_t id = mapped(position);
        layerSpec& spec = at(id);
        spec.setDisplayed(showRest);
        spec.mColor = rgbColor(getStandardPaletteColor(3, false));
        spec.mLineWeight = 1;
        spec.mLineStyle = 0;
        if (id >= 0 && id < static_cast<int32_t>(offsets.size()))
            offsets[static_cast<size_t>(id)] = 0;
    }
    if (v <= 172) {
        at(14).setDisplayed(false);
        at(14).setFlag(layerSpec::flagLock, true);
    }
}

void layerSet::readLegacyNames(baseIOStream& stream, const LegacyTextOffsets& offsets, int32_t fileVersion)
{
    if (stream.getVersion() >= 300) {
        assertFailed(__FILE__, __LINE__, "s.getVersion() < 300");
        return;
    }
    const int64_t size = stream.size();
    for (size_t id = 0; id < offsets.size(); ++id) {
        std::string text;
        const uint16_t offset = offsets[id];
        if (offset != 0 && offset < size) {
            stream.seek(offset);
            const int32_t limit = static_cast<int32_t>(std::min<int64_t>(1024, size - offset));
            std::vector<char> buffer(static_cast<size_t>(limit) + 1, '\0');
            stream.readCString(buffer.data(), limit);
            text.assign(buffer.data(), strnlen(buffer.data(), static_cast<size_t>(limit)));
        }
        at(static_cast<int32_t>(id)).applyLegacyName(text, fileVersion);
    }
}
