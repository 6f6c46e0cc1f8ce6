// pictIO: the record file of the older file formats (plan files ".pl1",
// layout files ".la1", legacy library modules, the materials strings file,
// old library symbols).
//
// A record file is a sequence of records, each prefixed by its 16-bit
// little-endian length (the two length bytes included). Objects are stored
// as one or more records: the first carries the object's record type id
// as its kind, every continuation record the kind 999. The record streams
// below present the data of an object's records to the object as an
// ordinary baseIOStream.
//
// The same file handle serves a text-line reader (readLine, readStatement)
// for the program's text data files, and writeText for writing them.
//
// Everything read from a record file is untrusted: lengths are bounded by
// the 16-bit length field, a record that ends early or carries a negative
// length is reported and never read past, and record streams never read
// beyond the record they cover.
#pragma once

#include "objectmodel/StreamContext.h"

#include <cstdint>
#include <string>
#include <vector>

#include "objectmodel/baseIOStream.h"

class lobject;
class Document;
class managedDocument;
class plan;
class basePlan;
class cadBlock;

class pictIO : public StreamContext
{
public:
    // Thrown by value by the record operations.
    enum exception : int32_t
    {
        readFailed = 0, // the C runtime read failed
        badRecord = 1,  // end of the records (when asked to throw) or a broken record
    };

    // The record buffer size at construction: a 4-byte head and the
    // largest data area an object record is written with.
    static constexpr int32_t initialBufferSize = 32766;
    // Object data per record written by writeObject.
    static constexpr int32_t recordDataCapacity = 32762;
    // With a record key the data of a record is enciphered in whole 8-byte
    // blocks; the data per record is cut to the largest multiple of 8 whose
    // enciphered record still fits the 16-bit length field.
    static constexpr int32_t encipheredDataCapacity = 32760;
    // The kind of every continuation record of an object.
    static constexpr int16_t continuationKind = 999;
    // Marks in lineStart that the line reader met the end of the file.
    static constexpr int32_t lineReaderAtEnd = -100;

    pictIO();
    virtual ~pictIO();
    pictIO(const pictIO&) = delete;
    pictIO& operator=(const pictIO&) = delete;

    // ---- the file --------------------------------------------------------------
    // Opens path. Styles 0 and 1 open through the C runtime with the mode
    // index: 0, 3, 5 read only; 1 write only; 2 read and write; 4 read and
    // write, creating or truncating. A file that exists but is not writable
    // is opened read only whatever the mode. Any other style or mode index
    // opens nothing and answers -1. Returns the descriptor (negative on
    // failure). Resets the line reader, the byte count and the push-back flag.
    int open(const std::string& path, int modeIndex, int openStyle = 0);
    void close();
    bool isOpen() const { return mDescriptor >= 0; }
    int getDescriptor() const { return mDescriptor; }
    const std::string& getFileName() const { return mFileName; }
    // origin 0 start, 1 current position, 2 end; answers the new position
    // (negative on failure). Resets the line reader, the byte count and the
    // push-back flag.
    int64_t seek(int64_t offset, int origin);
    // The file's bytes after the current position (0 when closed).
    int64_t bytesAfterPosition() const;

    // ---- records ---------------------------------------------------------------
    // The next record (the pushed-back one again when the push-back flag is
    // set): the record buffer, head included, with length its length. At the
    // end of the records (length 0, or the file ends inside the length
    // field) or for a record cut short: null, or pictIO::exception 1 when
    // throwAtEnd is set. A negative length always throws 1.
    unsigned char* readRecord(int16_t& length, bool throwAtEnd);
    // The raw operations; each adds to the byte count.
    int32_t readBytes(void* destination, int32_t count);
    int32_t writeRecord(int32_t count);
    int32_t writeBytes(const void* data, int32_t count);
    int32_t writeText(const char* text);
    int32_t readIntoBuffer(int32_t count);

    // The record buffer, head included (at least getBufferSize() bytes).
    unsigned char* getRecordBuffer() { return mBuffer.data(); }
    const unsigned char* getRecordBuffer() const { return mBuffer.data(); }
    int32_t getBufferSize() const { return piBufferSize; }
    // The length and kind fields of the record in the buffer.
    int16_t currentRecordLength() const;
    int16_t currentRecordKind() const;
    void setCurrentRecordLength(int16_t length);
    void setCurrentRecordKind(int16_t kind);

    // The next readRecord (or readLine) gives the record (line) in the
    // buffer again.
    void setPushBack(bool value) { mPushBack = value ? 1 : 0; }
    bool isPushedBack() const { return mPushBack != 0; }
    int64_t getByteCount() const { return mByteCount; }

    // ---- objects ---------------------------------------------------------------
    // Writes the object as its records (nothing when it is not stored).
    void writeObject(lobject& object);
    // Reads the object (created by the caller) from the record in the buffer
    // and its continuation records.
    void readObject(lobject& object);

    // The key every record's data is enciphered with; empty for none.
    void setRecordKey(const std::string& key) { mRecordKey = key; }
    const std::string& getRecordKey() const { return mRecordKey; }
    // Enciphers the first dataLength bytes of the data area of the record in
    // the buffer (completed with zeros to whole 8-byte blocks) and answers
    // the enciphered length; the data area must have room for it.
    int32_t encipherRecordData(int32_t dataLength);
    // Deciphers the whole 8-byte blocks of the data area of the record in the
    // buffer; trailing bytes that do not fill a block are left as they are.
    void decipherRecordData(int32_t dataLength);

    // ---- text lines ------------------------------------------------------------
    // The next line copied to destination (at most limit - 1 characters,
    // trailing blanks dropped, zero-terminated); answers a pointer to the raw
    // line in the buffer, or null at the end of the file.
    const char* readLine(char* destination, int32_t limit);
    // The next statement: comments after ';' dropped, runs of blanks turned
    // into the field separator ';', closed by a ';'. Adds one to lineCounter
    // for each line read. Answers destination, or null at the end.
    char* readStatement(char* destination, int32_t limit, int32_t& lineCounter);

    // ---- backups ---------------------------------------------------------------
    // The backup name of a path: the third character of a 3-letter extension
    // whose last is a digit or A/B becomes 'B' (".pl1" -> ".pB1"); any other
    // extension becomes ".PBK".
    static std::string backupName(const std::string& path);
    // Moves the file named by getFileName() to its backup name, replacing an
    // older backup. True when the file was moved.
    bool makeBackup();

    // ---- reading context, copied into every record stream ---------------------
    // (The context pointers are StreamContext's.)
    uint8_t getLibraryFlag() const { return mLibraryFlag; }
    void setLibraryFlag(uint8_t flag) { mLibraryFlag = flag; }
    int32_t getRecordFileWord() const { return mRecordFileWord; }
    void setRecordFileWord(int32_t word) { mRecordFileWord = word; }
    // -1 until the reader of the file's first record sets it.
    int32_t getVersion() const { return mVersion; }
    void setVersion(int32_t version) { mVersion = version; }

private:
    void resetReaders();
    void allocateBuffer(int32_t size);
    void zeroBuffer();
    // Reads up to count bytes at the destination until the file ends.
    int32_t readFully(unsigned char* destination, int32_t count);
    // Line reader: fills the buffer from offset keep on; applies the rule
    // that the last line of the file always ends.
    int32_t fillLineBuffer(int32_t keep);

    // The buffer is kept 8 bytes longer than piBufferSize so that the
    // enciphered data of a full data area (whole 8-byte blocks) fits.
    static constexpr int32_t cipherSlack = 8;
    std::vector<unsigned char> mBuffer;
    int mDescriptor = -1;
    int32_t mLineCount = 0;
    int32_t mLineIndex = 0;
    int32_t mLineStart = 0;
    int16_t mPushBack = 0;
    int64_t mByteCount = 0;
    std::string mFileName;
    int32_t piBufferSize = initialBufferSize;
    std::string mRecordKey;
    uint8_t mLibraryFlag = 0;
    int32_t mRecordFileWord = 0;
    int32_t mVersion = -1;
};

// A record stream: the data of an object's records as a buffer stream.
// Reading past the end of the current record fetches the object's next
// continuation record (kind 999); a record of another kind is pushed back
// for the next reader and ends the data.
class pictIOStream : public buffIOStream
{
public:
    ~pictIOStream() override;

    pictIO& getFile() const { return mFile; }

    void setVersion(int32_t version) override;
    int64_t skip(int64_t n) override;
    uint32_t read(void* destination, uint32_t n) override;
    uint32_t write(const void* source, uint32_t n) override;
    // The rest of the current record and of the file, which bounds what the
    // continuation records can hold.
    int64_t bytesLeft() override;

    // Moves to the next continuation record; throws endOfData at the end of
    // the object's records and badData for a broken record.
    void nextRecord();

protected:
    pictIOStream(pictIO& file, void* data, int64_t length, int32_t version, int32_t mode);

    pictIO& mFile;
};

// The current record after its 4-byte head.
class pictIOStreamIn : public pictIOStream
{
public:
    pictIOStreamIn(pictIO& file, int32_t version);
};

// The data area of the record buffer, for writing an object: values that do
// not fit the current record go whole into a continuation record.
class pictIOStreamOut : public pictIOStream
{
public:
    explicit pictIOStreamOut(pictIO& file);
    // Writes the record in the buffer with the data written so far and
    // starts a continuation record; answers the bytes written to the file.
    int32_t closeRecord();
};

// The whole current record, head included (legacy library modules).
class pictIOStreamInOldLib : public pictIOStream
{
public:
    pictIOStreamInOldLib(pictIO& file, int32_t version);
};
