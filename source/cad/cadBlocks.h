// The block list of plan files older than version 1210: a vector of slots
// of which some are present, each holding one block. It is only read; the
// plan's block table takes its blocks at the same slot indices.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "error/MessagingSystem.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/lobject.h"
#include "objectmodel/pictIO.h"

template <class T>
class legacy_objList : public lobject
{
public:
    // Slots a list may have beyond its last present one; a larger stored
    // capacity is damage and is not allocated.
    static constexpr uint32_t maxSpareSlots = 1u << 16;
    // The first version whose blocks follow in the stream.
    static constexpr int32_t firstVersionWithBodies = 556;

    // Reads one block body from the stream into a new block.
    using BodyReader = std::function<std::unique_ptr<T>(baseIOStream&)>;
    // Reads the next block from the record file under the stream (lists of
    // version 308 and older, whose blocks follow as records of their own).
    using RecordReader = std::function<std::unique_ptr<T>(pictIO&)>;

    explicit legacy_objList(BodyReader reader, RecordReader recordReader = {})
        : mReader(std::move(reader)), mRecordReader(std::move(recordReader))
    {
    }

    int16_t which() const override { return -1; }

    baseIOStream& read(baseIOStream& stream) override
    {
        lobject::read(stream);
        const int32_t v = stream.getVersion();
        mSlots.clear();
        mPresent.clear();
        if (v <= 308) {
            int16_t dropped = 0;
            int16_t n = 0;
            stream.read2(dropped);
            stream.read2(n);
            if (v < 300)
                stream.skip(4);
            const auto count = static_cast<size_t>(std::max<int16_t>(n, 0));
            mSlots.resize(count);
            mPresent.assign(count, true);
            mCapacity = static_cast<uint32_t>(count);
            mCount = static_cast<uint32_t>(count);
            mLastIndex = static_cast<int32_t>(count) - 1;
            mPresentCount = static_cast<uint32_t>(count);
            // These blocks follow as records of the record file; a list
            // that is not read from one has no way to them.
            if (count == 0)
                return stream;
            auto* records = dynamic_cast<pictIOStream*>(&stream);
            if (records == nullptr || !mRecordReader)
                throw baseIOStream::badData;
            readSlots(count, [this, records](size_t) { return mRecordReader(records->getFile()); });
            return stream;
        }

        stream.read4(mCapacity);
        stream.read4(mCount);
        stream.read4(mLastIndex);
        stream.read4(mPresentCount);
        const size_t indices = mLastIndex >= 0 ? stream.checkCount(static_cast<int64_t>(mLastIndex) + 1, 4) : 0;
        const size_t capacity = std::min<uint32_t>(mCapacity, static_cast<uint32_t>(indices) + maxSpareSlots);
        const size_t slots = std::max<size_t>({capacity, indices, 1});
        mSlots.resize(slots);
        mPresent.assign(slots, false);
        for (size_t i = 0; i < indices; ++i) {
            int32_t index = 0;
            stream.read4(index);
            // Indices outside the slots name nothing.
            if (index >= 0 && static_cast<size_t>(index) < slots)
                mPresent[static_cast<size_t>(index)] = true;
        }
        if (v >= firstVersionWithBodies)
            readSlots(indices, [this, &stream](size_t) { return mReader(stream); });
        return stream;
    }

    // The list is never written.
    baseIOStream& write(baseIOStream& stream) const override
    {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "false");
        return stream;
    }

    size_t slotCount() const { return mSlots.size(); }
    bool isPresent(size_t index) const { return index < mPresent.size() && mPresent[index]; }
    T* at(size_t index) const { return index < mSlots.size() ? mSlots[index].get() : nullptr; }
    // Hands the block of a slot over.
    std::unique_ptr<T> take(size_t index) { return index < mSlots.size() ? std::move(mSlots[index]) : nullptr; }

    uint32_t capacity() const { return mCapacity; }
    uint32_t count() const { return mCount; }
    int32_t lastIndex() const { return mLastIndex; }
    uint32_t presentCount() const { return mPresentCount; }

private:
    // Fills the present slots below end in order; when one cannot be read
    // the slots from it on are emptied and the failure passed on.
    template <class Reader>
    void readSlots(size_t end, Reader read)
    {
        for (size_t i = 0; i < end; ++i) {
            if (!mPresent[i])
                continue;
            try {
                mSlots[i] = read(i);
            } catch (...) {
                for (size_t j = i; j < mSlots.size(); ++j)
                    mSlots[j].reset();
                throw;
            }
        }
    }

    BodyReader mReader;
    RecordReader mRecordReader;
    std::vector<std::unique_ptr<T>> mSlots;
    std::vector<bool> mPresent;
    uint32_t mCapacity = 0;
    uint32_t mCount = 0;
    int32_t mLastIndex = -1;
    uint32_t mPresentCount = 0;
};
