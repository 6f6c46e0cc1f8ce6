#include "app/regKeyStream.h"

#include <algorithm>

#include "app/PrefMgr.h"
#include "error/MessagingSystem.h"
#include "platform/Registry.h"

regKeyStream::regKeyStream(platform::RegistryKey* key, const std::string& valueName, int32_t direction)
    : buffIOStream(mBytes, static_cast<int64_t>(kBufferSize), kVersion, direction),
      mKey(key),
      mValueName(valueName),
      mDirection(direction)
{
    if (!mKey) {
        QV_DEBUG_TRACE(PrefMgr::kTraceNoKey);
        // Nothing to read: a reader that does not ask found() meets the end
        // of the data at once instead of reading the empty buffer.
        if (mDirection != out)
            setBuffer(mBytes, 0);
        return;
    }
    if (mDirection == out) {
        write4(kVersion);
        setVersion(kVersion);
        return;
    }
    const platform::RegistryQuery query = mKey->query(mValueName, mBytes, kBufferSize);
    mFound = query.ok;
    setBuffer(mBytes, mFound ? static_cast<int64_t>(query.size) : 0);
    if (!mFound)
        return;
    try {
        int32_t version = 0;
        read4(version);
        setVersion(version);
        if (version > kVersion)
            mFound = false;
    }
    catch (const baseIOStream::exception&) {
        // Shorter than its version: nothing usable.
        mFound = false;
    }
}

regKeyStream::~regKeyStream()
{
    if (mDirection != out && mDirection != inout)
        return;
    try {
        if (mKey && mWritten && !mWriteFailed) {
            const int64_t end = std::max<int64_t>(mWrittenEnd, mDirection == inout ? getLength() : 0);
            mKey->setValue(mValueName, platform::RegistryType::binary, mBytes, static_cast<size_t>(end));
        } else {
            QV_DEBUG_TRACE(PrefMgr::kTraceNoKey);
        }
    }
    catch (...) {
        // A destructor must not throw; the value keeps its previous contents.
    }
}

bool regKeyStream::found() const
{
    QV_ASSERT(getDirection() == in || getDirection() == inout);
    return mFound;
}

uint32_t regKeyStream::write(const void* source, uint32_t n)
{
    try {
        const uint32_t result = buffIOStream::write(source, n);
        mWrittenEnd = std::max(mWrittenEnd, tell());
        mWritten = true;
        return result;
    }
    catch (const baseIOStream::exception&) {
        // Once a write has not fit, later smaller writes must not make a
        // cut-off value look complete.
        mWritten = false;
        mWriteFailed = true;
        return 0;
    }
}
