// The failure path of the polygon engine.
//
// Every internal consistency check of the engine goes through
// reportPolyLineOpAssert; a failed check raises DCELException with the
// check's text. The public operations (PolyBooleanOps.h) catch it, retry
// with the problem rotated and, after the last attempt, tell the failure
// through showPolyLineOpException and hand it to their caller.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "polygons/PolyRegion.h"

class baseIOStream;

// The kind of a polygon operation; the number also goes into the record.
enum PolyOpType : int32_t
{
    PolyOpType_UNDEFINED = 0,
    PolyOpType_INTERSECTION = 1,
    PolyOpType_UNION = 2,
    PolyOpType_DIFFERENCE = 3,
    PolyOpType_INTERSECTIONDIFFERENCE = 4,
    PolyOpType_TRIANGULATE = 5
};

class DCELException : public std::runtime_error
{
public:
    explicit DCELException(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// A failed check (condition false) raises DCELException carrying the
// message. Returns the message when the condition holds.
const std::string& reportPolyLineOpAssert(bool condition, const std::string& message);
// Raises DCELException carrying the message.
[[noreturn]] void throwPolyLineOpFailure(const char* message);
// The same check with a fixed message: the engine makes it in its inner
// loops, so nothing is built unless the check fails.
inline void reportPolyLineOpAssert(bool condition, const char* message)
{
    if (!condition) [[unlikely]]
        throwPolyLineOpFailure(message);
}

// The record of one failed (or dumped) operation: its kind, the description
// and copies of its operands.
class PolyOpDebugInfo
{
public:
    PolyOpDebugInfo(const std::vector<PolyRegion>& first, PolyOpType kind, const std::string& description);
    PolyOpDebugInfo(const std::vector<PolyRegion>& first, const std::vector<PolyRegion>& second, PolyOpType kind,
                    const std::string& description);

    PolyOpType kind() const { return mKind; }
    const std::string& description() const { return mDescription; }
    const std::vector<PolyRegion>& firstList() const { return mFirst; }
    const std::vector<PolyRegion>& secondList() const { return mSecond; }

    // The text told for a failure.
    std::string failureText() const;

    // The ".plydbg" record: marker 100, the stream's version, the kind, the
    // description (length, characters, NUL), then each list as a count and
    // each region's closed-outline record.
    void write(baseIOStream& stream) const;
    // Writes the record to a new file (version 1537); a file that cannot be
    // opened is skipped, a failed write is told in a box.
    void writeFile(const std::string& path) const;

private:
    PolyOpType mKind;
    std::string mDescription;
    std::vector<PolyRegion> mFirst;
    std::vector<PolyRegion> mSecond;
};

// Tells a failed operation on the debugger output.
void showPolyLineOpException(const PolyOpDebugInfo& record);
void reportPolyLineOpFailure(const std::string& description, const std::vector<PolyRegion>& first, PolyOpType kind);
void reportPolyLineOpFailure(const std::string& description, const std::vector<PolyRegion>& first,
                             const std::vector<PolyRegion>& second, PolyOpType kind);

// Number of failures told since the program started (for tests and traces).
int polyOpFailureCount();
