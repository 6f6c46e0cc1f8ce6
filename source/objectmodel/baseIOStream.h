// The binary stream layer: every persistent value of the program (plan
// files, undo files, clipboard data, library blobs, registry values, the
// old record files) is written to and read from a baseIOStream.
//
// A stream is a plain run of bytes: values are stored as their
// little-endian image with no tags, padding or framing. Writer and reader
// agree on the order of the values; readers decide what to read by the
// file version the stream carries. The stream also carries the context that
// objects need while they are re-created (document, floor plan, current
// plan, CAD block, undo and library flags, a progress sink).
//
// Failures are thrown by value as baseIOStream::exception.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "objectmodel/StreamContext.h"

class progressDlg;

class baseIOStream : public StreamContext
{
public:
    // Thrown by value. The numbers are part of the program's contract:
    // readers that catch stream failures report them and go on, except
    // abortRead, which every reader passes on unchanged.
    enum exception : int32_t
    {
        endOfData = 0,          // short read, skip or seek beyond the end, failed file seek
        badData = 1,            // wrong check word, unknown type, value or count out of range, broken record
        contentUnreadable = 2,  // the document's content could not be read
        contentCheckFailed = 3, // a further check of the document's content failed
        abortRead = 4,          // never raised here: ends the whole read
        noFileOpen = 5,         // file stream without an open file
        shortWrite = 6,         // the block is full or the file write failed
    };

    // Modes given to the constructors.
    enum : int32_t
    {
        streamRead = 0,   // read
        streamWrite = 1,  // write (create)
        streamUpdate = 2, // read and write an existing file
    };

    // The file version this program writes.
    static constexpr int32_t currentVersion = 1537;

    virtual ~baseIOStream();

    // ---- virtual interface -------------------------------------------------
    virtual void setVersion(int32_t version);
    virtual bool isBufferStream() const;
    virtual bool isFileStream() const;
    // Moves the position forward by n bytes; returns n.
    virtual int64_t skip(int64_t n) = 0;
    // Total number of bytes.
    virtual int64_t size() = 0;
    // Sets the absolute position.
    virtual void seek(int64_t position) = 0;
    // The current position.
    virtual int64_t tell() = 0;
    virtual bool isOpen() const;
    // Reads exactly n bytes or throws; returns n.
    virtual uint32_t read(void* destination, uint32_t n) = 0;
    // Writes exactly n bytes or throws; returns n.
    virtual uint32_t write(const void* source, uint32_t n) = 0;

    // The number of bytes that can still be read, used to bound lengths and
    // counts read from the data. Streams whose data continues past size()
    // (record streams, whose values go on in the next record) override it
    // with a bound that covers the continuation; a negative answer means
    // "unknown" and turns the bound off.
    virtual int64_t bytesLeft();

    // ---- bounding counts read from the data --------------------------------
    // A length or element count read from the stream: throws badData when
    // it is negative or when count * minBytesPerItem is more than bytesLeft().
    // Returns the count. Every reader that sizes a container, allocates or
    // loops from a count it read goes through here first.
    size_t checkCount(int64_t count, int64_t minBytesPerItem = 1);
    // Reads a 32-bit signed count and bounds it with checkCount.
    size_t readCount(int64_t minBytesPerItem = 1);

    // ---- version, mode and flags -------------------------------------------
    int32_t getVersion() const { return mVersion; }
    int32_t getMode() const { return mMode; }
    uint8_t setLibraryStream(uint8_t flag)
    {
        mLibraryFlag = flag;
        return mLibraryFlag;
    }
    uint8_t isLibraryStream() const { return mLibraryFlag; }
    uint8_t isUndoStream() const { return mUndoFlag; }
    int32_t getRecordFileWord() const { return mRecordFileWord; }
    void setRecordFileWord(int32_t word) { mRecordFileWord = word; }

    // ---- reading context (all pointers borrowed) ---------------------------
    // Stores the document; when it is not null, copies the document's
    // undo-writing flag into the stream.
    // (The other context pointers are StreamContext's.)
    void setDocument(Document* document);
    // The attached document as managed document when there is one (asserting
    // that no separate managed document is set), otherwise the managed document.
    managedDocument* getManagedDocument() const;

    // ---- progress -----------------------------------------------------------
    void setProgressSink(progressDlg* sink) { mProgressSink = sink; }
    progressDlg* getProgressSink() const { return mProgressSink; }

    // ---- typed helpers ------------------------------------------------------
    // Arithmetic and enumeration values as their little-endian image, one
    // read or write call per value.
    template <typename T>
    baseIOStream& readValue(T& value)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "plain values only");
        static_assert(!std::is_same_v<T, bool>, "read flags as bytes");
        T raw;
        read(&raw, sizeof(T));
        value = fromLittleEndian(raw);
        return *this;
    }
    template <typename T>
    baseIOStream& writeValue(T value)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "plain values only");
        const T raw = fromLittleEndian(value);
        write(&raw, sizeof(T));
        return *this;
    }

    baseIOStream& read1(uint8_t& value) { return readValue(value); }
    baseIOStream& read1(int8_t& value) { return readValue(value); }
    baseIOStream& read2(int16_t& value) { return readValue(value); }
    baseIOStream& read2(uint16_t& value) { return readValue(value); }
    baseIOStream& read4(int32_t& value) { return readValue(value); }
    baseIOStream& read4(uint32_t& value) { return readValue(value); }
    baseIOStream& read4(float& value) { return readValue(value); }
    baseIOStream& read8(double& value) { return readValue(value); }
    baseIOStream& read8(int64_t& value) { return readValue(value); }
    baseIOStream& write1(uint8_t value) { return writeValue(value); }
    baseIOStream& write2(int16_t value) { return writeValue(value); }
    baseIOStream& write4(int32_t value) { return writeValue(value); }
    baseIOStream& write4(uint32_t value) { return writeValue(value); }
    baseIOStream& write4(float value) { return writeValue(value); }
    baseIOStream& write8(double value) { return writeValue(value); }
    baseIOStream& write8(int64_t value) { return writeValue(value); }

    // n bytes. On buffer streams one read or write call per byte, so that a
    // block can continue in the next record of a record stream; on other
    // streams one call for the whole block.
    baseIOStream& readBytes(void* destination, uint32_t n);
    baseIOStream& writeBytes(const void* source, uint32_t n);

    // A text: 32-bit length L, then L bytes and a zero byte. The reader
    // keeps the text up to its first zero byte; a length that is negative or
    // larger than the bytes left throws badData.
    baseIOStream& readString(std::string& text);
    baseIOStream& writeString(const std::string& text);
    baseIOStream& writeString(const char* text);

    // Bytes one by one into the buffer until a zero byte or max bytes have
    // been read. Returns the bytes read including the zero byte, or max + 1
    // when it stopped at the limit (the text is then not terminated);
    // max 0 reads nothing and returns 1.
    int32_t readCString(char* buffer, int32_t max);

    // A presence byte, then (when it is not 0) a 4-byte identity. The
    // identity holder is created (with -1, none) when the pointer is null;
    // when the byte is 0 the pointer is left as it is.
    template <typename Id>
    baseIOStream& readOptionalObject(Id*& id)
    {
        static_assert(sizeof(Id) == 4 && std::is_trivially_copyable_v<Id>, "a 32-bit identity");
        uint8_t present = 0;
        readValue(present);
        if (present != 0) {
            int32_t value = -1;
            readValue(value);
            if (id == nullptr)
                id = new Id(-1);
            std::memcpy(static_cast<void*>(id), &value, sizeof(value));
        }
        return *this;
    }

    // count doubles: from version 900 as 8-byte values, before that as
    // 4-byte floats widened to double.
    baseIOStream& readDoubles(double* values, uint32_t count);

    // From version 900 a 16-bit value; before that one byte, zero-extended.
    baseIOStream& readShortOrByte(int16_t& value);

    // ---- process-wide registration points ----------------------------------
    // Streams now ask the document itself for its undo-writing flag and its
    // managed document; a registered access is kept but no longer consulted.
    // Answers the access that was registered before.
    struct DocumentAccess
    {
        bool (*isWritingUndo)(const Document* document) = nullptr;
        managedDocument* (*asManagedDocument)(Document* document) = nullptr;
    };
    static DocumentAccess setDocumentAccess(const DocumentAccess& access);

    // Where file streams send their throttled progress (percent 0..100);
    // the progress dialog module registers the call into its dialog. With
    // nothing registered no report is made.
    using ProgressReporter = std::function<void(progressDlg* sink, double percent)>;
    // Answers the reporter registered before.
    static ProgressReporter setProgressReporter(ProgressReporter reporter);

    // The millisecond tick count used for the progress throttle; null
    // restores the system's monotonic clock.
    using TickSource = uint32_t (*)();
    static void setTickSource(TickSource source);
    static uint32_t tickCount();

protected:
    baseIOStream(int32_t version, int32_t mode);
    baseIOStream(const baseIOStream&) = delete;
    baseIOStream& operator=(const baseIOStream&) = delete;

    // Called by file streams after each successful read of more than 4
    // bytes: reports tell()/size() as a percentage to the sink at most once
    // per 100 ms.
    void reportProgress();

    template <typename T>
    static T fromLittleEndian(T value)
    {
        if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
            return value;
        } else {
            unsigned char bytes[sizeof(T)];
            std::memcpy(bytes, &value, sizeof(T));
            for (size_t i = 0; i < sizeof(T) / 2; ++i)
                std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
            std::memcpy(&value, bytes, sizeof(T));
            return value;
        }
    }

    int32_t mVersion;
    int32_t mMode;
    uint8_t mLibraryFlag = 0;
    uint8_t mUndoFlag = 0;
    int32_t mRecordFileWord = 0;
    uint32_t mLastProgressTime;
    progressDlg* mProgressSink = nullptr;

    friend class ScopedStreamDocument;
    friend class ScopedStreamManagedDocument;
};

// Saves one context pointer of a stream, sets a new value for a nested read
// or write, and puts the old value back when the scope ends (also when an
// exception passes).
template <typename T, T* (StreamContext::*Getter)() const, void (StreamContext::*Setter)(T*)>
class ScopedStreamField
{
public:
    ScopedStreamField(baseIOStream& stream, T* value) : mContext(stream), mOld((mContext.*Getter)())
    {
        (mContext.*Setter)(value);
    }
    ~ScopedStreamField() { (mContext.*Setter)(mOld); }
    ScopedStreamField(const ScopedStreamField&) = delete;
    ScopedStreamField& operator=(const ScopedStreamField&) = delete;

private:
    // Held as the context itself so the member pointers apply to their own class.
    StreamContext& mContext;
    T* mOld;
};

using ScopedStreamPlan = ScopedStreamField<plan, &baseIOStream::getPlan, &baseIOStream::setPlan>;
using ScopedStreamCurrentPlan =
    ScopedStreamField<basePlan, &baseIOStream::getCurrentPlan, &baseIOStream::setCurrentPlan>;
using ScopedStreamCadBlock = ScopedStreamField<cadBlock, &baseIOStream::getCadBlock, &baseIOStream::setCadBlock>;

// The managed document as stored (not the attached document's view of it).
class ScopedStreamManagedDocument
{
public:
    ScopedStreamManagedDocument(baseIOStream& stream, managedDocument* value);
    ~ScopedStreamManagedDocument();
    ScopedStreamManagedDocument(const ScopedStreamManagedDocument&) = delete;
    ScopedStreamManagedDocument& operator=(const ScopedStreamManagedDocument&) = delete;

private:
    baseIOStream& mStream;
    managedDocument* mOld;
};

// The document together with the undo flag it brought.
class ScopedStreamDocument
{
public:
    ScopedStreamDocument(baseIOStream& stream, Document* value);
    ~ScopedStreamDocument();
    ScopedStreamDocument(const ScopedStreamDocument&) = delete;
    ScopedStreamDocument& operator=(const ScopedStreamDocument&) = delete;

private:
    baseIOStream& mStream;
    Document* mOld;
    uint8_t mOldUndoFlag;
};

// A stream over a caller's fixed memory block. Writing past the end of the
// block throws shortWrite; the caller keeps the block alive.
class buffIOStream : public baseIOStream
{
public:
    buffIOStream(void* data, int64_t length, int32_t version, int32_t mode);
    ~buffIOStream() override;

    // Replaces the block and rewinds.
    void setBuffer(void* data, int64_t length);
    unsigned char* getBuffer() const { return mData; }
    int64_t getLength() const { return mLength; }

    bool isBufferStream() const override;
    int64_t skip(int64_t n) override;
    int64_t size() override;
    void seek(int64_t position) override;
    int64_t tell() override;
    uint32_t read(void* destination, uint32_t n) override;
    uint32_t write(const void* source, uint32_t n) override;
    int64_t bytesLeft() override;

protected:
    unsigned char* mData;
    int64_t mLength;
    int64_t mPosition = 0;
};

// A stream over a byte vector that it owns and grows as it is written
// (clipboard data of plan objects, in-memory copies of a document).
class memoryBufferIOStream : public baseIOStream
{
public:
    memoryBufferIOStream(int32_t version = currentVersion, int32_t mode = streamUpdate, size_t reserve = 0);
    ~memoryBufferIOStream() override;

    // Seeks to 0, empties the vector, writes the n bytes and seeks to 0;
    // nothing when data is null.
    void assign(const void* data, uint32_t n);
    // Copies all size() bytes to destination (nothing when it is null),
    // keeping the position.
    void copyOut(void* destination);

    const std::vector<unsigned char>& getData() const { return mData; }

    bool isBufferStream() const override;
    int64_t skip(int64_t n) override;
    int64_t size() override;
    // Sets the position first, then throws endOfData when it is past the end
    // (the position stays there; a later write fills the gap with zeros).
    void seek(int64_t position) override;
    int64_t tell() override;
    uint32_t read(void* destination, uint32_t n) override;
    uint32_t write(const void* source, uint32_t n) override;
    int64_t bytesLeft() override;

private:
    std::vector<unsigned char> mData;
    int64_t mPosition = 0;
};

// A stream over a byte vector that the caller owns and keeps alive for the
// stream's lifetime (library database blobs); writing grows it.
class Dyn_BuffIOStream : public baseIOStream
{
public:
    Dyn_BuffIOStream(std::vector<unsigned char>& data, int32_t version, int32_t mode);
    ~Dyn_BuffIOStream() override;

    std::vector<unsigned char>& getData() const { return mData; }

    bool isBufferStream() const override;
    int64_t skip(int64_t n) override;
    int64_t size() override;
    void seek(int64_t position) override;
    int64_t tell() override;
    uint32_t read(void* destination, uint32_t n) override;
    uint32_t write(const void* source, uint32_t n) override;
    int64_t bytesLeft() override;

private:
    std::vector<unsigned char>& mData;
    int64_t mPosition = 0;
};

// A stream over a file, read and written through a 32768-byte buffer that
// it owns. The buffer is a window onto the file: reads, writes and seeks
// inside the window cost no system call, so that a writer can go back and
// fill in a length it left open (the object records do this for every
// record) without pushing the buffered data out. Changed bytes reach the
// file when the window moves, at flush() and at close(); a block larger
// than the buffer goes to the file at once. A file that exists but is
// locked by another process (advisory lock) is not opened; every operation
// of an unopened stream throws noFileOpen.
class fileIOStream : public baseIOStream
{
public:
    static constexpr size_t bufferSize = 32768;

    // mode streamRead opens the file for reading, streamWrite creates or
    // truncates it for reading and writing, streamUpdate opens an existing
    // file for reading and writing; commit asks that flushing and closing
    // bring the data to disk.
    fileIOStream(const std::string& path, int32_t version, int32_t mode, bool commit = false);
    ~fileIOStream() override;

    const std::string& getPath() const { return mPath; }
    // Writes the buffered data to the file (and to disk with the commit
    // flag); throws shortWrite when that fails. Nothing when not open.
    void flush();
    // flush, then closes the file; throws shortWrite when the data could not
    // be written. The stream is no longer open afterwards, whatever happens.
    void close();

    bool isFileStream() const override;
    int64_t skip(int64_t n) override;
    int64_t size() override;
    void seek(int64_t position) override;
    int64_t tell() override;
    bool isOpen() const override;
    uint32_t read(void* destination, uint32_t n) override;
    uint32_t write(const void* source, uint32_t n) override;
    int64_t bytesLeft() override;

private:
    void requireOpen() const;
    // Writes the changed part of the window to the file; throws shortWrite
    // when that fails (the changed bytes are then dropped; flush and close
    // report the failure again).
    void writeBack();
    // Writes the changed part of the window, then empties it.
    void dropWindow();
    // Fills the window with the file's bytes from position on; answers how
    // many it holds.
    int64_t fillWindow(int64_t position);
    // Plain reads and writes of the descriptor at an absolute offset,
    // repeated until done; they answer the bytes moved (less at the end of
    // the file or on an error).
    int64_t readAt(int64_t offset, void* destination, int64_t n);
    int64_t writeAt(int64_t offset, const void* source, int64_t n);
    // Devices and pipes: puts the descriptor's own offset at offset where
    // the device can seek.
    void placeDescriptor(int64_t offset);

    std::string mPath;
    bool mCommit;
    int mDescriptor = -1;
    std::vector<unsigned char> mBuffer;
    // The window: the file offset of mBuffer[0], how many bytes of it hold
    // the file's (possibly changed) content, and the changed range inside it
    // (mDirtyEnd 0: nothing changed).
    int64_t mWindowStart = 0;
    int64_t mWindowLength = 0;
    int64_t mDirtyBegin = 0;
    int64_t mDirtyEnd = 0;
    // Some data never reached the file.
    bool mWriteFailed = false;
    // The size of a regular file: taken when it is opened and followed
    // through every write, so that asking for it needs no system call. -1
    // for other kinds of file, whose size is asked of the system.
    int64_t mSize = -1;
    // The position, kept here so that asking for it costs no system call.
    int64_t mPosition = 0;
};
