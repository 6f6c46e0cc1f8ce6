#include "cad/LineOwnerData.h"

#include "error/NotBuilt.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

// ---- platEd -------------------------------------------------------------------------------

platEd::~platEd() = default;

lobject* platEd::copy() const
{
    auto* copied = new platEd();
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

baseIOStream& platEd::read(baseIOStream&)
{
    QV_NOT_BUILT("platEd::read");
}

baseIOStream& platEd::write(baseIOStream&) const
{
    QV_NOT_BUILT("platEd::write");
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
