// Pattern names, the slots of a plan's custom pattern list, the raw family
// data of the oldest files and the small edge-list record that materials
// and billboards carry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Segment3D.h"
#include "layers/patterns/pattern.h"
#include "objectmodel/lobject.h"
#include "utility/FileList.h"

// The file-list kind under which pattern file names are registered.
inline constexpr int32_t patternFileKind = 3;
// The pattern file of plans that kept no file name with their patterns.
inline constexpr const char* legacyPatternFileName = "TOLMENIX.PAT";
// Preference index of "Pattern Path".
inline constexpr int patternPathPreference = 58;

// A pattern's name and the pattern file it came from.
class patternName : public lobject
{
public:
    static constexpr int16_t typeId = 223;

    patternName() = default;
    patternName(const std::string& name, const std::string& fileName);
    patternName(const patternName& other) = default;
    patternName& operator=(const patternName& other) = default;
    ~patternName() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    bool isEmpty() const { return name.empty() && getFileName().empty(); }
    std::string getFileName() const { return file.getName(); }
    void setFileName(const std::string& fileName);
    bool equals(const patternName& other) const;
    void assign(const patternName& other);
    void clear();

    std::string name;
    FileListRef file;
};

// Two integers and a list of 3D edges; its meaning belongs to its holders.
class edgeListRecord
{
public:
    int32_t first = 0;
    int32_t second = 200;
    std::vector<Edge3D> edges;

    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    bool equals(const edgeListRecord& other) const;
};

// One slot of the plan's custom pattern list.
class filePattern : public lobject
{
public:
    static constexpr int16_t typeId = 224;

    filePattern() = default;
    filePattern(const filePattern& other);
    filePattern& operator=(const filePattern& other);
    ~filePattern() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    filePattern* clone() const { return new filePattern(*this); }
    void clear();
    void setPattern(pattern* replacement);
    pattern* getPattern() const { return mPattern.get(); }
    bool equals(const filePattern& other) const;

    int16_t slotValue = -1;
    patternName name;
    std::unique_ptr<pattern> mPattern;
    bool legacyPending = false;
    double scale = 1.0;
};

class pictIO;

// Message code of a pattern missing where an old file announced one.
inline constexpr int32_t codeLegacyPatternMissing = 314000613;

// Reads the pattern that follows in an old record file: an optional name
// record, the pattern record and, before version 300, its raw family
// records. A record of another kind is pushed back and reported; the
// caller owns the result (null when there is none).
pattern* readLegacyPattern(pictIO& file, patternName& name);

// Message code of a pattern list that could not be read.
inline constexpr int32_t codeFilePatternsUnreadable = 272030113;

// Reads the counted slots of the current record of an old record file into
// slots; the count read is stored in count unless keepCount is set. A count
// below 1 is reported; a stream failure is reported and leaves the slots
// read so far out (abortRead is passed on).
void readFilePatternArray(pictIO& file, std::vector<filePattern>& slots, int16_t& count, bool keepCount);

// Makes the list 10 slots longer (new slots empty, scale 1) and returns the
// new count.
int16_t growFilePatternArray(std::vector<filePattern>& slots);

// The raw family data of files before version 300, bound to the pattern
// whose family count is already known. Records are appended into the
// buffer (never beyond its end); convert puts the families into the pattern.
class legacyPatternData : public lobject
{
public:
    static constexpr int16_t typeId = 222;
    static constexpr int32_t bytesPerFamily = 122;

    explicit legacyPatternData(pattern& target);
    ~legacyPatternData() override;

    int16_t which() const override;
    // Appends the record's whole content to the buffer.
    baseIOStream& read(baseIOStream& stream) override;
    // Not supported: reported, nothing written.
    baseIOStream& write(baseIOStream& stream) const override;
    // Appends raw bytes (bounded by the buffer).
    void append(const unsigned char* data, size_t n);
    void convert();

private:
    pattern& mTarget;
    std::vector<unsigned char> mBuffer;
    size_t mWritePosition = 0;
    bool mConverted = false;
};
