#include "Shape/ShapeObject.h"

#include "error/NotBuilt.h"

QV_DEFINE_ACCEPT(ShapeObject, lobject)
QV_DEFINE_ACCEPT(CylinderObject, ShapeObject)
QV_DEFINE_ACCEPT(ConeObject, ShapeObject)
QV_DEFINE_ACCEPT(SphereObject, ShapeObject)

// ---- ShapeObject ------------------------------------------------------------------

ShapeObject::ShapeObject() = default;

ShapeObject::ShapeObject(const ShapeObject& other) : lobject(other)
{
}

ShapeObject::~ShapeObject() = default;

int16_t ShapeObject::which() const
{
    return typeId;
}

baseIOStream& ShapeObject::read(baseIOStream&)
{
    QV_NOT_BUILT("ShapeObject::read");
}

baseIOStream& ShapeObject::write(baseIOStream&) const
{
    QV_NOT_BUILT("ShapeObject::write");
}

// ---- the primitives ---------------------------------------------------------------

CylinderObject::CylinderObject() = default;
CylinderObject::~CylinderObject() = default;

int16_t CylinderObject::which() const
{
    return typeId;
}

baseIOStream& CylinderObject::read(baseIOStream&)
{
    QV_NOT_BUILT("CylinderObject::read");
}

baseIOStream& CylinderObject::write(baseIOStream&) const
{
    QV_NOT_BUILT("CylinderObject::write");
}

ConeObject::ConeObject() = default;
ConeObject::~ConeObject() = default;

int16_t ConeObject::which() const
{
    return typeId;
}

baseIOStream& ConeObject::read(baseIOStream&)
{
    QV_NOT_BUILT("ConeObject::read");
}

baseIOStream& ConeObject::write(baseIOStream&) const
{
    QV_NOT_BUILT("ConeObject::write");
}

SphereObject::SphereObject() = default;
SphereObject::~SphereObject() = default;

int16_t SphereObject::which() const
{
    return typeId;
}

baseIOStream& SphereObject::read(baseIOStream&)
{
    QV_NOT_BUILT("SphereObject::read");
}

baseIOStream& SphereObject::write(baseIOStream&) const
{
    QV_NOT_BUILT("SphereObject::write");
}
