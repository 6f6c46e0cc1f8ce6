#include "cad/LineOwnerData.h"

#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

// ---- platEd -------------------------------------------------------------------------------

platEd::~platEd() = default;

lobject* platEd::copy() const
{
    auto* copied = new platEd();
    copied->edgeRefs = edgeRefs;
    copied->flagA = flagA;
    copied->flagB = flagB;
    copied->valueA = valueA;
    copied->valueB = valueB;
    copied->refA = refA;
    copied->refB = refB;
    copied->measure = measure;
    copied->refC = refC;
    return copied;
}

namespace
{
// Stream versions at which the rim segment's stored form changed.
constexpr int32_t rimWideFieldsVersion = 900;  // kind, source type and layers widened
constexpr int32_t rimKind100Version = 1203;    // a kind of 100 meant "empty" before
constexpr int32_t rimNoPadVersion = 1204;      // one pad byte after the kind before
constexpr int32_t rimMarkersVersion = 165;     // markers meaningful from here
constexpr int32_t rimSourceVersion = 1417;     // the source reference stored from here
constexpr int32_t rimNoGapVersion = 300;       // four unused bytes before the layers before
// The smallest stored rim segment (a file before version 900).
constexpr int64_t smallestRimSegment = 1 + 1 + 1 + 1 + 4 * 8 + 1 + 1;
} // namespace

void platEd::EdgeRef::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < rimWideFieldsVersion) {
        int8_t narrow = 0;
        stream.read1(narrow);
        kind = narrow;
    } else {
        int16_t wide = 0;
        stream.read2(wide);
        kind = wide;
    }
    if (version < rimKind100Version && kind == 100)
        kind = 0;
    if (version < rimNoPadVersion)
        stream.skip(1);
    stream.read1(markers);
    markers &= 0x3fu;
    if (version < rimMarkersVersion)
        markers = 0;
    if (version < rimWideFieldsVersion) {
        uint8_t narrow = 0;
        stream.read1(narrow);
        sourceType = narrow;
    } else {
        stream.read2(sourceType);
    }
    if (version >= rimSourceVersion)
        source.read(stream);
    else if (sourceType == 31)
        sourceType = 50;
    stream.read8(startHeight);
    stream.read8(endHeight);
    stream.read8(startDistance);
    stream.read8(endDistance);
    if (version < rimNoGapVersion)
        stream.skip(4);
    if (version < rimWideFieldsVersion) {
        uint8_t first = 0;
        uint8_t last = 0;
        stream.read1(first);
        stream.read1(last);
        firstLayer = first;
        lastLayer = last;
    } else {
        stream.read2(firstLayer);
        stream.read2(lastLayer);
    }
}

void platEd::EdgeRef::write(baseIOStream& stream) const
{
    stream.write2(static_cast<int16_t>(kind));
    stream.write1(static_cast<uint8_t>(markers & 0x3fu));
    stream.write2(sourceType);
    source.write(stream);
    stream.write8(startHeight);
    stream.write8(endHeight);
    stream.write8(startDistance);
    stream.write8(endDistance);
    stream.write2(firstLayer);
    stream.write2(lastLayer);
}

baseIOStream& platEd::read(baseIOStream& stream)
{
    utility::read(stream);
    int16_t form = 0;
    stream.read2(form);
    if (form < 1 || form > formVersion)
        throw baseIOStream::badData;
    const size_t count = stream.readCount(smallestRimSegment);
    edgeRefs.clear();
    edgeRefs.resize(count);
    for (EdgeRef& segment : edgeRefs)
        segment.read(stream);
    stream.read1(flagA);
    stream.read1(flagB);
    stream.read2(valueA);
    stream.read2(valueB);
    stream.read4(refA);
    stream.read4(refB);
    stream.read8(measure);
    stream.read4(refC);
    return stream;
}

baseIOStream& platEd::write(baseIOStream& stream) const
{
    utility::write(stream);
    stream.write2(formVersion);
    stream.write4(static_cast<int32_t>(edgeRefs.size()));
    for (const EdgeRef& segment : edgeRefs)
        segment.write(stream);
    stream.write1(flagA);
    stream.write1(flagB);
    stream.write2(valueA);
    stream.write2(valueB);
    stream.write4(refA);
    stream.write4(refB);
    stream.write8(measure);
    stream.write4(refC);
    return stream;
}

// ---- treadEdge ----------------------------------------------------------------------------

treadEdge::~treadEdge() = default;

lobject* treadEdge::copy() const
{
    auto* copied = new treadEdge();
    copied->copyFrom(*this);
    return copied;
}

void treadEdge::copyFrom(const treadEdge& other)
{
    flags = static_cast<uint8_t>((flags & ~0x03u) | (other.flags & 0x03u));
}

void treadEdge::setFlag(int32_t bit, bool on)
{
    const auto mask = static_cast<uint8_t>(1u << bit);
    flags = static_cast<uint8_t>(on ? (flags | mask) : (flags & ~mask));
}

baseIOStream& treadEdge::read(baseIOStream& stream)
{
    utility::read(stream);
    stream.read1(flags);
    return stream;
}

baseIOStream& treadEdge::write(baseIOStream& stream) const
{
    utility::write(stream);
    stream.write1(flags);
    return stream;
}

// ---- trussPolyEdge ------------------------------------------------------------------------

trussPolyEdge::~trussPolyEdge() = default;

lobject* trussPolyEdge::copy() const
{
    auto* copied = new trussPolyEdge();
    copied->copyFrom(*this);
    return copied;
}

void trussPolyEdge::copyFrom(const trussPolyEdge& other)
{
    flags = static_cast<uint8_t>((flags & 0x80u) | (other.flags & 0x7fu));
    value = other.value;
}

baseIOStream& trussPolyEdge::read(baseIOStream& stream)
{
    utility::read(stream);
    uint8_t bits = 0;
    stream.read1(bits);
    flags = static_cast<uint8_t>((flags & 0x80u) | (bits & 0x7fu));
    if (stream.getVersion() >= firstVersionWithValue)
        stream.read4(value);
    return stream;
}

baseIOStream& trussPolyEdge::write(baseIOStream& stream) const
{
    utility::write(stream);
    stream.write1(static_cast<uint8_t>(flags & 0x7fu));
    stream.write4(value);
    return stream;
}

void registerLineOwnerDataTypes()
{
    ObjectFactory::registerObjectType(platEd::typeId, &ObjectFactory::construct<platEd>);
    ObjectFactory::registerObjectType(treadEdge::typeId, &ObjectFactory::construct<treadEdge>);
    ObjectFactory::registerObjectType(trussPolyEdge::typeId, &ObjectFactory::construct<trussPolyEdge>);
}
