#include <gtest/gtest.h>

#include <cfloat>

#include "geometry/BoundingBox3D.h"
#include "geometry/Vector3D.h"

TEST(Vector3D, Helpers)
{
    const Location3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_EQ(Vector3D::cross(x, y), z); // right-handed
    EXPECT_EQ(Vector3D::cross(y, x), z.negated());
    EXPECT_EQ(Vector3D::cross(Location3(1, 2, 3), Location3(4, 5, 6)), Location3(-3, 6, -3));

    Location3 out(9, 9, 9);
    Vector3D::crossInto(y, out, z);
    EXPECT_EQ(out, x);
    Location3 alias = y;
    Vector3D::crossInto(alias, alias, z); // out may be an operand
    EXPECT_EQ(alias, x);

    EXPECT_EQ(Vector3D::normalized(Location3(0, 3, 4)), Location3(0, 0.6, 0.8));
    EXPECT_EQ(Vector3D::normalized(Location3()), Location3());
    EXPECT_EQ(Vector3D::normalized(Location3(1e-200, 0, 0)), Location3(1, 0, 0)); // no underflow to zero

    EXPECT_EQ(Vector3D::plus(Location3(1, 2, 3), Location3(4, 5, 6)), Location3(5, 7, 9));
    EXPECT_EQ(Vector3D::minus(Location3(1, 2, 3), Location3(4, 5, 6)), Location3(-3, -3, -3));
    EXPECT_EQ(Vector3D::scale(Location3(1, -2, 3), -2), Location3(-2, 4, -6));
    EXPECT_TRUE(Vector3D::equals(Location3(1, 2, 3), Location3(1, 2, 3)));
    EXPECT_FALSE(Vector3D::equals(Location3(1, 2, 3), Location3(1, 2, 3.0000001)));

    Location3 v(0, 3, 4);
    Vector3D::setLength(v, 10);
    EXPECT_EQ(v, Location3(0, 6, 8));
    Vector3D::setLength(v, -5);
    EXPECT_EQ(v, Location3(0, -3, -4));
    Location3 zero;
    Vector3D::setLength(zero, 5);
    EXPECT_EQ(zero, Location3());
}

TEST(BoundingBox3D, EmptyValidAndGrowing)
{
    BoundingBox3D box;
    EXPECT_FALSE(box.isValid());
    EXPECT_EQ(box.minX, DBL_MAX);
    EXPECT_EQ(box.maxZ, -DBL_MAX);
    EXPECT_TRUE(box.getFlag2());
    EXPECT_FALSE(box.getFlag3());

    box.addPoint(Location3(1, 2, 3));
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(box.minimum(), Location3(1, 2, 3));
    EXPECT_EQ(box.maximum(), Location3(1, 2, 3));

    // Plan mode ignores z; spatial mode needs it.
    BoundingBox3D plan;
    plan.addPoint2D(Location(4, 5));
    EXPECT_TRUE(plan.isValid());
    EXPECT_EQ(plan.minZ, DBL_MAX);
    BoundingBox3D spatial;
    spatial.setEmpty(BoundingBox3D::spatialMode, false, true);
    spatial.addPoint2D(4, 5);
    EXPECT_FALSE(spatial.isValid());
    EXPECT_FALSE(spatial.getFlag2());
    EXPECT_TRUE(spatial.getFlag3());
    spatial.addPoint(Location3(-1, 7, 2));
    EXPECT_TRUE(spatial.isValid());
    EXPECT_EQ(spatial.minimum(), Location3(-1, 5, 2));
    EXPECT_EQ(spatial.maximum(), Location3(4, 7, 2));

    box.addBox(spatial);
    EXPECT_EQ(box.minimum(), Location3(-1, 2, 2));
    EXPECT_EQ(box.maximum(), Location3(4, 7, 3));
    EXPECT_EQ(box.mode, BoundingBox3D::planMode);

    box.inflate(1);
    EXPECT_EQ(box.minimum(), Location3(-2, 1, 1));
    box.translate(Location3(1, 1, 1));
    EXPECT_EQ(box.maximum(), Location3(6, 9, 5));

    BoundingBox3D same = box;
    EXPECT_TRUE(same.equals(box));
    same.setFlag3(true); // options are not compared
    EXPECT_TRUE(same.equals(box));
    same.mode = BoundingBox3D::spatialMode;
    EXPECT_FALSE(same.equals(box));
}

TEST(BoundingBox3D, OverlapsAndCorners)
{
    BoundingBox3D a;
    a.addPoint(Location3(0, 0, 0));
    a.addPoint(Location3(1, 1, 1));
    BoundingBox3D touching;
    touching.addPoint(Location3(1, 0, 5));
    touching.addPoint(Location3(2, 1, 6));
    EXPECT_TRUE(a.overlaps2D(touching)); // sharing an edge
    EXPECT_FALSE(a.overlaps(touching));  // apart in z
    BoundingBox3D apart;
    apart.addPoint(Location3(1 + 1e-9, 0, 0));
    apart.addPoint(Location3(2, 1, 1));
    EXPECT_FALSE(a.overlaps2D(apart));

    Location3 corners[8];
    a.getCorners(corners);
    EXPECT_EQ(corners[0], Location3(0, 0, 0));
    EXPECT_EQ(corners[1], Location3(1, 0, 0));
    EXPECT_EQ(corners[2], Location3(0, 1, 0));
    EXPECT_EQ(corners[3], Location3(1, 1, 0));
    EXPECT_EQ(corners[7], Location3(1, 1, 1));
}
