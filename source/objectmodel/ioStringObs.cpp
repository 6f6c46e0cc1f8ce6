#include "objectmodel/ioStringObs.h"

#include <cstring>
#include <string>

#include "error/MessagingSystem.h"
#include "objectmodel/baseIOStream.h"

namespace
{
// The first version whose texts are stored in the length-prefixed form.
constexpr int32_t versionWithStringForm = 300;

void reportFailed(int32_t line, const char* condition)
{
    if (MessagingSystem::instance().reportAssertion("IOMOD", line, -1, condition))
        breakIntoDebugger();
}
} // namespace

ioStringObs::~ioStringObs() = default;

int16_t ioStringObs::which() const
{
    return typeId;
}

void ioStringObs::store(const char* text, size_t length)
{
    if (mBuffer == nullptr || bufSize <= 0)
        return;
    const size_t room = static_cast<size_t>(bufSize) - 1;
    const size_t kept = length < room ? length : room;
    if (kept > 0)
        std::memcpy(mBuffer, text, kept);
    mBuffer[kept] = '\0';
}

baseIOStream& ioStringObs::read(baseIOStream& stream)
{
    std::string instr;
    if (stream.getVersion() < versionWithStringForm) {
        // A zero-terminated run of bytes: take it whole, so that the stream
        // ends up after it even when it is longer than the buffer.
        char c = 0;
        for (;;) {
            stream.read(&c, 1);
            if (c == '\0')
                break;
            instr.push_back(c);
        }
    } else {
        lobject::read(stream);
        stream.readString(instr);
    }
    if (bufSize <= 0 || instr.length() >= static_cast<size_t>(bufSize))
        reportFailed(__LINE__, "instr.length() < bufSize");
    store(instr.data(), instr.length());
    return stream;
}

baseIOStream& ioStringObs::write(baseIOStream& stream) const
{
    reportFailed(__LINE__, "false");
    return stream;
}
