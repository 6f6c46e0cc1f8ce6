// The device transforms as persistent objects: type ids, copies through the
// object interface and object records.
#include <gtest/gtest.h>

#include <memory>

#include "geometry/devTrans.h"
#include "geometry/devTrans3.h"
#include "geometry/genTrans.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

TEST(GenTransObject, CopiesThroughTheObjectInterfaceKeepTheClass)
{
    devTrans plan2D(640.0, 480.0, 100.0, 75.0);
    devTrans3 view3D;
    const lobject& planObject = plan2D;
    const lobject& viewObject = view3D;
    EXPECT_EQ(planObject.which(), 84);
    EXPECT_EQ(viewObject.which(), 85);

    std::unique_ptr<lobject> planCopy(planObject.copy());
    auto* copied = dynamic_cast<devTrans*>(planCopy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getXDev(), 640.0);
    EXPECT_EQ(copied->getYDev(), 480.0);
    EXPECT_EQ(copied->getXScale(), plan2D.getXScale());
    std::unique_ptr<lobject> viewCopy(viewObject.copy());
    EXPECT_NE(dynamic_cast<devTrans3*>(viewCopy.get()), nullptr);
}

TEST(GenTransObject, DevTransTravelsAsAnObjectRecord)
{
    devTrans original(800.0, 600.0, 40.0, 30.0);
    memoryBufferIOStream stream;
    writeObject(original, stream, true);
    stream.seek(0);
    std::unique_ptr<genTrans> read(readObjectAs<genTrans>(stream, true));
    ASSERT_NE(read, nullptr);
    auto* plan2D = dynamic_cast<devTrans*>(read.get());
    ASSERT_NE(plan2D, nullptr);
    EXPECT_EQ(plan2D->getXDev(), 800.0);
    EXPECT_EQ(plan2D->getYDev(), 600.0);
    EXPECT_EQ(plan2D->getXScale(), original.getXScale());
    EXPECT_EQ(plan2D->getYScale(), original.getYScale());
    EXPECT_EQ(stream.tell(), stream.size());
}
