// The default text settings object of a sub-document: its layer and its
// record.
#include <gtest/gtest.h>

#include "Text/DefaultTextObject.h"
#include "objectmodel/baseIOStream.h"

TEST(DefaultTextObject, UnsetLayerIsTheTextLayerAndTheRecordIsTheLayerId)
{
    DefaultTextObject text;
    EXPECT_EQ(text.getLayer(), -4);

    for (int32_t layer : {57, -55, -4}) {
        DefaultTextObject written;
        written.setLayerId(layer);
        memoryBufferIOStream stream;
        written.write(stream);
        EXPECT_EQ(stream.size(), 4) << layer;
        stream.seek(0);
        DefaultTextObject read;
        read.setLayerId(12);
        read.read(stream);
        EXPECT_EQ(read.getLayerId(), layer);
        EXPECT_EQ(stream.tell(), stream.size());
    }

    // Files before 965 keep the id in 2 bytes; 255 there is the unset
    // value.
    struct Case
    {
        int16_t stored;
        int32_t layer;
    };
    for (const Case& c : {Case{33, 33}, Case{255, -55}}) {
        memoryBufferIOStream stream(950);
        stream.write2(c.stored);
        stream.seek(0);
        DefaultTextObject read;
        read.read(stream);
        EXPECT_EQ(read.getLayerId(), c.layer) << c.stored;
        EXPECT_EQ(stream.tell(), 2);
    }

    // A cut-short record fails with the stream's error.
    memoryBufferIOStream empty;
    DefaultTextObject broken;
    EXPECT_THROW(broken.read(empty), baseIOStream::exception);
}
