#include "rooms/moldingObject.h"

#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "rooms/MoldingProfile.h"

namespace
{
constexpr int32_t firstVersionWithDoubleSizes = 900;
constexpr int32_t firstVersionWithoutLibraryKey = 556;
constexpr int32_t firstVersionWithKind = 558;
constexpr int32_t firstVersionWithInside = 568;
constexpr int32_t firstVersionWithOption = 1506;
constexpr int32_t firstVersionWithMaterialIndex = 570;
constexpr int32_t firstVersionWithoutMaterialIndex = 1294;
constexpr int32_t firstVersionWithGeometryRecord = 1225;
constexpr int32_t firstVersionWithMaterialRecord = 1227;
constexpr int32_t firstVersionWithDefaultMaterialMarker = 576;
constexpr int16_t defaultMaterial = -3;

const char* kindName(int16_t kind)
{
    switch (kind) {
    case moldingObject::kindBase:
        return "Base Molding";
    case moldingObject::kindChairRail:
        return "Chair Rail";
    case moldingObject::kindCrown:
        return "Crown Molding";
    case moldingObject::kindHandrail:
        return "Handrail";
    case moldingObject::kindGutter:
        return "Gutter";
    default:
        return nullptr;
    }
}
} // namespace

moldingObject::moldingObject(lobject* geometry) : mGeometry(geometry) {}

moldingObject::moldingObject(const moldingObject& other)
    : lobject(other), width(other.width), height(other.height), offset(other.offset), reference(other.reference),
      kind(other.kind), inside(other.inside), option(other.option), legacyKey(other.legacyKey),
      legacyMaterialIndex(other.legacyMaterialIndex),
      mGeometry(other.mGeometry != nullptr ? other.mGeometry->copy() : nullptr)
{
}

moldingObject::~moldingObject() = default;

lobject* moldingObject::copy() const
{
    return new moldingObject(*this);
}

void moldingObject::setGeometry(lobject* geometry)
{
    if (geometry != mGeometry.get())
        mGeometry.reset(geometry);
}

std::string moldingObject::getDisplayName() const
{
    if (mGeometry != nullptr)
        return mGeometry->getNameText();
    const char* name = kindName(kind);
    return name != nullptr ? std::string("Default ") + name : std::string();
}

std::string moldingObject::getNameText() const
{
    std::string name = getDisplayName();
    return name.empty() ? std::string("Molding") : name;
}

bool moldingObject::isSameMolding(const moldingObject& other) const
{
    return getDisplayName() == other.getDisplayName() && width == other.width && height == other.height &&
           reference == other.reference && offset == other.offset;
}

bool moldingObject::isIdentical(const moldingObject& other) const
{
    return isSameMolding(other) && kind == other.kind && inside == other.inside && option == other.option;
}

void moldingObject::switchUnits(bool toMetric)
{
    const double factor = toMetric ? 2.5 : 1.0 / 2.5;
    width *= factor;
    height *= factor;
    offset *= factor;
}

bool moldingsEqual(const moldingObject* a, const moldingObject* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->isSameMolding(*b);
}

baseIOStream& moldingObject::read(baseIOStream& stream)
{
    lobject::read(stream);
    const int32_t v = stream.getVersion();
    if (v >= firstVersionWithMaterialRecord && v < firstVersionWithoutMaterialIndex)
        deleteReadObject(readObject(stream, true));
    if (v < firstVersionWithoutLibraryKey) {
        int32_t key = 0;
        stream.read4(key);
        legacyKey = key != 0 ? 1 : 0;
    }
    if (v >= firstVersionWithDoubleSizes) {
        stream.read8(width);
        stream.read8(height);
        stream.read8(offset);
    } else {
        int16_t sizes[3] = {0, 0, 0};
        for (int16_t& size : sizes)
            stream.read2(size);
        width = sizes[0] * draftGrid;
        height = sizes[1] * draftGrid;
        offset = sizes[2] * draftGrid;
    }
    stream.read2(reference);
    if (v >= firstVersionWithKind)
        stream.read2(kind);
    if (v >= firstVersionWithInside)
        stream.read1(inside);
    if (v >= firstVersionWithOption)
        stream.read1(option);
    legacyMaterialIndex = defaultMaterial;
    if (v >= firstVersionWithMaterialIndex && v < firstVersionWithoutMaterialIndex) {
        stream.read2(legacyMaterialIndex);
        if (v < firstVersionWithDefaultMaterialMarker && static_cast<uint16_t>(legacyMaterialIndex) == 0x8000)
            legacyMaterialIndex = defaultMaterial;
    }
    uint8_t present = 0;
    if (v >= firstVersionWithoutLibraryKey && v < firstVersionWithGeometryRecord) {
        stream.read1(present);
        if (present != 0)
            setGeometry(MoldingProfile::readEmbedded(stream));
    } else if (v >= firstVersionWithGeometryRecord) {
        stream.read1(present);
        if (present != 0) {
            lobject* geometry = readObject(stream, true);
            if (geometry == nullptr || isSharedNullObject(geometry) || geometry->which() == -1)
                deleteReadObject(geometry);
            else
                setGeometry(geometry);
        }
    }
    return stream;
}

baseIOStream& moldingObject::write(baseIOStream& stream) const
{
    lobject::write(stream);
    stream.write8(width);
    stream.write8(height);
    stream.write8(offset);
    stream.write2(reference);
    stream.write2(kind);
    stream.write1(inside);
    stream.write1(option);
    stream.write1(mGeometry != nullptr ? 1 : 0);
    if (mGeometry != nullptr)
        writeObject(mGeometry.get(), stream, true);
    return stream;
}

void registerMoldingTypes()
{
    ObjectFactory::registerObjectType(moldingObject::typeId, &ObjectFactory::construct<moldingObject>);
}
