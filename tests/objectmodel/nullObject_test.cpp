// The null object and the small persistent classes.
#include <gtest/gtest.h>

#include <memory>

#include "error/NotBuilt.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/StreamTestSupport.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/nullObject.h"
#include "utility/DiagnosticsCapture.h"

TEST(NullObject, IsOneSharedObjectOfTypeMinusOne)
{
    nullObject* shared = nullObject::shared();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, nullObject::shared());
    EXPECT_EQ(shared->which(), -1);
    EXPECT_EQ(shared->recordType(), -1);
    EXPECT_TRUE(isSharedNullObject(shared));
    EXPECT_FALSE(isSharedNullObject(nullptr));
    nullObject another;
    EXPECT_FALSE(isSharedNullObject(&another));
    EXPECT_EQ(another.which(), -1);
}

TEST(NullObject, WritesAndReadsAsTheEmptyRecord)
{
    memoryBufferIOStream stream;
    writeObject(*nullObject::shared(), stream, true);
    writeObject(*nullObject::shared(), stream, false);
    EXPECT_EQ(stream.getData(), streamtest::bytes({0xCD, 0xAB, 0xFF, 0xFF, 0xFF, 0xFF}));
    stream.seek(0);
    EXPECT_EQ(readObject(stream, true), nullObject::shared());
    EXPECT_EQ(readObject(stream, false), nullObject::shared());
    EXPECT_EQ(stream.tell(), 6);
}

TEST(SmallPersistentClasses, ElectricalCollectionIsMadeByTheFactoryAndOnlyRead)
{
    std::unique_ptr<lobject> made(createObjectByType(278, nullptr));
    ASSERT_NE(dynamic_cast<ElectricalCollection*>(made.get()), nullptr);
    EXPECT_EQ(made->which(), 278);
    EXPECT_EQ(made->recordType(), 278);

    qvtest::DiagnosticsCapture diagnostics;
    memoryBufferIOStream stream;
    made->write(stream);
    EXPECT_EQ(stream.size(), 0) << "writing one writes nothing";
    EXPECT_EQ(diagnostics.assertions("false"), 1u);

    // Its contents are read by the electrical objects' reader into the floor
    // being read; without a floor the record cannot be read.
    memoryBufferIOStream record;
    record.write2(static_cast<int16_t>(0xABCD)).write2(278).write4(int32_t{0});
    record.seek(0);
    EXPECT_EQ(readObject(record, true), nullptr);
}
