// simpleID: the identity of a managed object within one document.
//
// A 32-bit signed number: -1 is the null ID (none); otherwise the number,
// without its new flag, is the index of the object's entry in the
// document's ID table. Bit 31 is the new flag: it is set on an ID when the
// table hands it out and cleared when the document commits its new IDs.
// Every comparison ignores the new flag; the null ID is never masked and
// stays -1. Ordering compares the masked values as unsigned numbers, so the
// null ID sorts after every real ID.
//
// On a stream an ID takes four bytes: the ID without its new flag, -1 for
// none.
#pragma once

#include <cstdint>

class baseIOStream;

class simpleID
{
public:
    static constexpr int32_t nullValue = -1;
    static constexpr uint32_t newFlag = 0x80000000u;
    // The largest index an ID can carry: with the new flag set it must not
    // turn into the null ID.
    static constexpr int32_t maxIndex = 0x7FFFFFFE;

    constexpr simpleID() = default;
    constexpr simpleID(int32_t value) : mValue(value) {}

    // The stored value, new flag included.
    constexpr int32_t getValue() const { return mValue; }
    // The value without the new flag; the null ID stays -1.
    constexpr int32_t withoutFlag() const
    {
        return mValue == nullValue ? nullValue : static_cast<int32_t>(static_cast<uint32_t>(mValue) & ~newFlag);
    }
    constexpr bool isNull() const { return mValue == nullValue; }
    constexpr bool hasNewFlag() const { return mValue != nullValue && (static_cast<uint32_t>(mValue) & newFlag) != 0; }

    // The same ID with the new flag set (the null ID stays -1).
    constexpr simpleID flagged() const
    {
        return mValue == nullValue ? simpleID() : simpleID(static_cast<int32_t>(static_cast<uint32_t>(mValue) | newFlag));
    }
    // The same ID without the new flag.
    constexpr simpleID unflagged() const { return simpleID(withoutFlag()); }
    void clearNewFlag() { mValue = withoutFlag(); }

    constexpr bool equalNoFlags(simpleID other) const { return withoutFlag() == other.withoutFlag(); }
    constexpr bool operator==(simpleID other) const { return equalNoFlags(other); }
    constexpr bool operator!=(simpleID other) const { return !equalNoFlags(other); }
    constexpr bool operator<(simpleID other) const { return orderKey() < other.orderKey(); }
    constexpr bool operator>(simpleID other) const { return other < *this; }
    constexpr bool operator<=(simpleID other) const { return !(other < *this); }
    constexpr bool operator>=(simpleID other) const { return !(*this < other); }

    // The four-byte stream form: the value without its new flag.
    void write(baseIOStream& stream) const;
    // Reads four bytes as they are.
    void read(baseIOStream& stream);

private:
    constexpr uint32_t orderKey() const { return static_cast<uint32_t>(withoutFlag()); }

    int32_t mValue = nullValue;
};

// Orders IDs by the simpleID rule (used by the sets and maps of the ID
// table; std::less would do the same through operator<).
struct simpleIDLess
{
    bool operator()(simpleID a, simpleID b) const { return a < b; }
};

// An optional ID held on the heap: an empty holder means absent.
class OptionalId
{
public:
    OptionalId() = default;
    explicit OptionalId(simpleID id) : mId(new simpleID(id)) {}
    OptionalId(const OptionalId& other) : mId(other.mId ? new simpleID(*other.mId) : nullptr) {}
    // Frees the held value when the source is absent; otherwise creates the
    // value when there is none (as -1) and copies the source's value.
    OptionalId& operator=(const OptionalId& other);
    ~OptionalId() { delete mId; }

    bool isPresent() const { return mId != nullptr; }
    // The held ID, or the null ID when absent.
    simpleID get() const { return mId ? *mId : simpleID(); }
    void set(simpleID id);
    void reset();

    // A presence byte, then (when present) the four-byte ID. Reading a 0
    // byte leaves the holder as it was.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    simpleID* mId = nullptr;
};
