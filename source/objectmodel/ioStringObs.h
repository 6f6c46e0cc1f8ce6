// A reader of a text into a caller's fixed character buffer, for old data
// that stores a text as an object of its own. It is only ever read; writing
// one is a programming error that is reported and writes nothing.
//
// Files before version 300 hold the text as a zero-terminated run of bytes;
// later files hold it in the length-prefixed string form after the base
// object's part. A text that does not fit the buffer (with its terminating
// zero) is reported and cut to bufSize - 1 characters; the buffer always
// ends up terminated and the stream always ends up after the whole text.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class ioStringObs : public lobject
{
public:
    static constexpr int16_t typeId = 18;

    // The buffer is the caller's and must hold bufSize characters.
    ioStringObs(char* buffer, int32_t bufSize) : mBuffer(buffer), bufSize(bufSize) {}
    ~ioStringObs() override;

    char* getBuffer() const { return mBuffer; }
    int32_t getBufSize() const { return bufSize; }

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

private:
    // Copies the text into the buffer, cut to fit, and terminates it.
    void store(const char* text, size_t length);

    char* mBuffer;
    int32_t bufSize;
};
