#include "objectmodel/SmallPersistentClasses.h"

#include "Shape/ShapeObject.h"
#include "Wall/Wall.h"
#include "cad/SparsePtrArray.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalUtil.h"
#include "error/MessagingSystem.h"
#include "images/ImageBox.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "stairs/firePlace.h"

#include <list>

namespace
{
// The first version whose wall vertices store a 32-bit index.
constexpr int32_t firstVersionWithLongVertexIndex = 900;
} // namespace

// ---- ElectricalCollection ---------------------------------------------------------

ElectricalCollection::~ElectricalCollection() = default;

int16_t ElectricalCollection::which() const
{
    return typeId;
}

baseIOStream& ElectricalCollection::read(baseIOStream& stream)
{
    // Files of versions 1093 to 1318 keep their electrical objects here; the
    // reader of the floor reads the collection and drops it.
    plan* floor = stream.getPlan();
    if (floor == nullptr)
        throw baseIOStream::badData;
    std::list<Electrical*> objects;
    try {
        ElectricalUtil::readCollection(stream, *floor, objects);
    } catch (...) {
        for (Electrical* object : objects)
            delete object;
        throw;
    }
    for (Electrical* object : objects)
        delete object;
    return stream;
}

baseIOStream& ElectricalCollection::write(baseIOStream& stream) const
{
    QV_ASSERT(false);
    return stream;
}

// ---- FreePlanObject ---------------------------------------------------------------

FreePlanObject::~FreePlanObject()
{
    if (mObject != nullptr && mObject->getParentPolyline() == nullptr) {
        mObject->removeFromPlan();
        delete mObject;
    }
}

int16_t FreePlanObject::which() const
{
    return typeId;
}

baseIOStream& FreePlanObject::read(baseIOStream& stream)
{
    lobject::read(stream);
    uint8_t present = 0;
    stream.read1(present);
    lobject* object = nullptr;
    if (present != 0) {
        object = readObject(stream);
        if (isSharedNullObject(object))
            object = nullptr;
    }
    try {
        Location3 direction;
        Location3 position;
        direction.read(stream);
        position.read(stream);
        mDirection = direction;
        mPosition = position;
    } catch (...) {
        delete object;
        throw;
    }
    if (mObject != nullptr && mObject != object && mObject->getParentPolyline() == nullptr)
        delete mObject;
    mObject = object;
    mAxis = Segment2D{};
    return stream;
}

baseIOStream& FreePlanObject::write(baseIOStream& stream) const
{
    lobject::write(stream);
    stream.write1(mObject != nullptr ? 1 : 0);
    if (mObject != nullptr)
        writeObject(mObject, stream, true);
    mDirection.write(stream);
    mPosition.write(stream);
    return stream;
}

// ---- WallVertex -------------------------------------------------------------------

WallVertex::~WallVertex() = default;

int16_t WallVertex::which() const
{
    return typeId;
}

baseIOStream& WallVertex::read(baseIOStream& stream)
{
    mPosition.read(stream);
    if (stream.getVersion() >= firstVersionWithLongVertexIndex) {
        stream.read4(mIndex);
    } else {
        int16_t shortIndex = 0;
        stream.read2(shortIndex);
        mIndex = shortIndex;
    }
    return lobject::read(stream);
}

baseIOStream& WallVertex::write(baseIOStream& stream) const
{
    mPosition.write(stream);
    stream.write4(mIndex);
    return lobject::write(stream);
}

// ---- roofMaster -------------------------------------------------------------------

roofMaster::roofMaster()
    : mFirstList(std::make_unique<SparsePtrArray<roofSec*>>()),
      mSecondList(std::make_unique<SparsePtrArray<roofSec*>>())
{
}

roofMaster::~roofMaster() = default;

int16_t roofMaster::which() const
{
    return typeId;
}

// The roof master's record belongs to the roofs (Roof/roofMaster.cpp).

// ---- utility ----------------------------------------------------------------------

utility::~utility() = default;

int16_t utility::which() const
{
    return typeId;
}

// ---- registration -----------------------------------------------------------------

void registerSmallPersistentClasses()
{
    using ObjectFactory::construct;
    using ObjectFactory::registerObjectType;
    registerObjectType(WallVertex::typeId, &construct<WallVertex>);
    registerObjectType(cirWall_v11::recordTypeId, &construct<cirWall_v11>);
    registerObjectType(firePlaceC::typeId, &construct<firePlaceC>);
    registerObjectType(roofMaster::typeId, &construct<roofMaster>);
    registerObjectType(ElectricalCollection::typeId, &construct<ElectricalCollection>);
    registerObjectType(CylinderObject::typeId, &construct<CylinderObject>);
    registerObjectType(ConeObject::typeId, &construct<ConeObject>);
    registerObjectType(SphereObject::typeId, &construct<SphereObject>);
    registerObjectType(FreePlanObject::typeId, &construct<FreePlanObject>);
    registerObjectType(MetaFileBox::typeId, &construct<MetaFileBox>);
}
