// ShapeObject: the 3D primitive shapes (boxes, cylinders, cones, spheres)
// placed in a plan. Only the shared base and the identity of the primitive
// kinds are here so far; their records, drawing, faces and editing belong
// to the shapes subsystem and are added with it.
#pragma once

#include <array>
#include <cstdint>

#include "objectmodel/lobject.h"

class ShapeObject : public lobject
{
public:
    static constexpr int16_t typeId = 281;

    ShapeObject();
    ShapeObject(const ShapeObject& other);
    ShapeObject& operator=(const ShapeObject&) = delete;
    ~ShapeObject() override;

    QV_DECLARE_ACCEPT();

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};

// The number of size values of the round primitives.
constexpr int roundShapeSizeCount = 5;

// The round primitives: a new one (made by the factory before its read)
// has its placement axes at the origin and five zero size values.
class RoundShapeObject : public ShapeObject
{
public:
    PlacementAxes getPlacementAxes() const override { return mAxes; }
    const std::array<double, roundShapeSizeCount>& getSizes() const { return mSizes; }

protected:
    RoundShapeObject() = default;

private:
    PlacementAxes mAxes;
    std::array<double, roundShapeSizeCount> mSizes{};
};

class CylinderObject : public RoundShapeObject
{
public:
    static constexpr int16_t typeId = 284;

    CylinderObject();
    ~CylinderObject() override;

    QV_DECLARE_ACCEPT();

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};

class ConeObject : public RoundShapeObject
{
public:
    static constexpr int16_t typeId = 285;

    ConeObject();
    ~ConeObject() override;

    QV_DECLARE_ACCEPT();

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};

class SphereObject : public RoundShapeObject
{
public:
    static constexpr int16_t typeId = 286;

    SphereObject();
    ~SphereObject() override;

    QV_DECLARE_ACCEPT();

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};
