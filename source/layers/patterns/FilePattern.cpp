#include "layers/patterns/FilePattern.h"

#include <algorithm>
#include <cstring>

#include "app/PrefMgr.h"
#include "error/MessagingSystem.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"

namespace
{
// The bytes of the stream from its position to its end.
std::vector<unsigned char> readRest(baseIOStream& stream)
{
    // The record's own bytes (a record stream's size is its record).
    const int64_t left = std::max<int64_t>(0, stream.size() - stream.tell());
    // A record is never larger than this; a bigger claim is damage.
    constexpr int64_t maxRecord = 1 << 24;
    if (left > maxRecord)
        throw baseIOStream::badData;
    std::vector<unsigned char> bytes(static_cast<size_t>(left));
    if (!bytes.empty())
        stream.readBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

std::string legacyPatternFile()
{
    const char* folder = PrefMgr::instance().text(patternPathPreference);
    std::string path = folder ? folder : "";
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    return path + legacyPatternFileName;
}
} // namespace

// ---- patternName ---------------------------------------------------------------------

patternName::patternName(const std::string& nameText, const std::string& fileName) : name(nameText)
{
    setFileName(fileName);
}

patternName::~patternName() = default;

int16_t patternName::which() const
{
    return typeId;
}

void patternName::setFileName(const std::string& fileName)
{
    if (fileName.empty())
        file.release();
    else
        file.assign(fileName, patternFileKind);
}

bool patternName::equals(const patternName& other) const
{
    return name == other.name && getFileName() == other.getFileName();
}

void patternName::assign(const patternName& other)
{
    if (equals(other))
        return;
    name = other.name;
    file = other.file;
}

void patternName::clear()
{
    name.clear();
    file.release();
}

baseIOStream& patternName::write(baseIOStream& stream) const
{
    lobject::write(stream);
    stream.writeString(name);
    stream.writeString(getFileName());
    return stream;
}

baseIOStream& patternName::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v > 299) {
        lobject::read(stream);
        stream.readString(name);
        std::string fileName;
        if (v > 347)
            stream.readString(fileName);
        else
            fileName = legacyPatternFile();
        setFileName(fileName);
        return stream;
    }
    std::vector<unsigned char> raw = readRest(stream);
    if (raw.empty()) {
        setFileName("");
        return stream;
    }
    raw.back() = 0;
    const char* text = reinterpret_cast<const char*>(raw.data());
    name = text;
    const size_t after = name.size() + 1;
    setFileName(after < raw.size() ? std::string(text + after) : std::string());
    return stream;
}

// ---- edgeListRecord ------------------------------------------------------------------

void edgeListRecord::read(baseIOStream& stream)
{
    stream.read4(first);
    stream.read4(second);
    const size_t count = stream.readCount(48);
    edges.assign(count, Edge3D());
    for (Edge3D& edge : edges)
        edge.read(stream);
}

void edgeListRecord::write(baseIOStream& stream) const
{
    stream.write4(first);
    stream.write4(second);
    stream.write4(static_cast<int32_t>(edges.size()));
    for (const Edge3D& edge : edges)
        edge.write(stream);
}

bool edgeListRecord::equals(const edgeListRecord& other) const
{
    return first == other.first && second == other.second && edges == other.edges;
}

// ---- filePattern ---------------------------------------------------------------------

filePattern::filePattern(const filePattern& other)
    : lobject(other), slotValue(other.slotValue), name(other.name),
      mPattern(other.mPattern ? std::make_unique<pattern>(*other.mPattern) : nullptr), legacyPending(false),
      scale(other.scale)
{
}

filePattern& filePattern::operator=(const filePattern& other)
{
    if (this != &other) {
        slotValue = other.slotValue;
        name = other.name;
        mPattern = other.mPattern ? std::make_unique<pattern>(*other.mPattern) : nullptr;
        legacyPending = false;
        scale = other.scale;
    }
    return *this;
}

filePattern::~filePattern() = default;

int16_t filePattern::which() const
{
    return typeId;
}

void filePattern::clear()
{
    mPattern.reset();
    name.clear();
}

void filePattern::setPattern(pattern* replacement)
{
    if (replacement != mPattern.get())
        mPattern.reset(replacement);
}

bool filePattern::equals(const filePattern& other) const
{
    return this == &other || (name.equals(other.name) && scale == other.scale && slotValue == other.slotValue);
}

baseIOStream& filePattern::write(baseIOStream& stream) const
{
    lobject::write(stream);
    stream.write2(slotValue);
    // A slot without a name or without a pattern is stored empty.
    const bool complete = !name.name.empty() && mPattern != nullptr;
    const patternName stored = complete ? name : patternName();
    stored.write(stream);
    stream.write1(complete ? 1 : 0);
    if (complete)
        writeObject(mPattern.get(), stream);
    stream.write8(scale);
    return stream;
}

baseIOStream& filePattern::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v >= 300)
        lobject::read(stream);
    stream.read2(slotValue);
    if (v < 1213)
        stream.skip(2);
    if (v < 300)
        stream.skip(4);
    if (v > 938) {
        name.read(stream);
        uint8_t present = 0;
        stream.read1(present);
        if (present != 0)
            mPattern.reset(readObjectAs<pattern>(stream));
        else
            mPattern.reset();
    } else {
        int32_t pending = 0;
        stream.read4(pending);
        legacyPending = pending != 0;
        name.clear();
    }
    if (v > 1417) {
        stream.read8(scale);
    } else {
        float value = 1.0f;
        stream.read4(value);
        scale = value;
    }
    return stream;
}

int16_t growFilePatternArray(std::vector<filePattern>& slots)
{
    const size_t grown = std::min<size_t>(slots.size() + 10, INT16_MAX);
    slots.resize(grown);
    return static_cast<int16_t>(slots.size());
}

// ---- legacyPatternData ---------------------------------------------------------------

legacyPatternData::legacyPatternData(pattern& target)
    : mTarget(target),
      mBuffer(static_cast<size_t>(std::max<int16_t>(target.getFamilyCount(), 0)) * bytesPerFamily, 0)
{
}

legacyPatternData::~legacyPatternData()
{
    convert();
}

int16_t legacyPatternData::which() const
{
    return typeId;
}

baseIOStream& legacyPatternData::read(baseIOStream& stream)
{
    const std::vector<unsigned char> bytes = readRest(stream);
    append(bytes.data(), bytes.size());
    return stream;
}

baseIOStream& legacyPatternData::write(baseIOStream& stream) const
{
    QV_ASSERT(false);
    return stream;
}

void legacyPatternData::append(const unsigned char* data, size_t n)
{
    const size_t room = mBuffer.size() - mWritePosition;
    n = std::min(n, room);
    if (n > 0)
        std::memcpy(mBuffer.data() + mWritePosition, data, n);
    mWritePosition += n;
}

void legacyPatternData::convert()
{
    if (mConverted)
        return;
    mConverted = true;
    const int n = std::min<int>(mTarget.getFamilyCount(), static_cast<int>(mBuffer.size() / bytesPerFamily));
    const unsigned char* base = mBuffer.data();
    auto floatAt = [&](size_t offset) {
        float value = 0.0f;
        std::memcpy(&value, base + offset, sizeof(value));
        return static_cast<double>(value);
    };
    const size_t count = static_cast<size_t>(n);
    for (size_t i = 0; i < count; ++i) {
        PatternFamily& f = mTarget.family(static_cast<int>(i));
        f.angle = floatAt((0 * count + i) * 4);
        f.period = floatAt((1 * count + i) * 4);
        f.dash = floatAt((2 * count + i) * 4);
        f.gap = floatAt((3 * count + i) * 4);
        f.spacing = floatAt((4 * count + i) * 4);
        f.originX = floatAt((5 * count + i) * 4);
        f.originY = floatAt((6 * count + i) * 4);
        f.stagger = floatAt((7 * count + i) * 4);
        const unsigned char* dots = base + 32 * count + 88 * i;
        int16_t dotCount = 0;
        std::memcpy(&dotCount, dots, sizeof(dotCount));
        f.dots.count = std::clamp<int16_t>(dotCount, 0, PatternDotList::kMaxDots);
        std::memcpy(f.dots.values.data(), dots + 8, 10 * sizeof(double));
        uint16_t style = 0;
        std::memcpy(&style, base + 120 * count + 2 * i, sizeof(style));
        f.style = style;
    }
}

// ---- patterns of old record files ----------------------------------------------------

pattern* readLegacyPattern(pictIO& file, patternName& name)
{
    int16_t length = 0;
    unsigned char* record = file.readRecord(length, false);
    if (record != nullptr && file.currentRecordKind() == patternName::typeId) {
        file.readObject(name);
        record = file.readRecord(length, false);
    } else {
        name.clear();
    }
    if (record == nullptr || file.currentRecordKind() != pattern::typeId) {
        if (record != nullptr)
            file.setPushBack(true);
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeLegacyPatternMissing);
        name.clear();
        return nullptr;
    }
    auto result = std::make_unique<pattern>();
    file.readObject(*result);
    if (file.getVersion() < 300) {
        legacyPatternData data(*result);
        while ((record = file.readRecord(length, false)) != nullptr) {
            if (file.currentRecordKind() != legacyPatternData::typeId) {
                file.setPushBack(true);
                break;
            }
            file.readObject(data);
        }
        data.convert();
    }
    return result.release();
}

void readFilePatternArray(pictIO& file, std::vector<filePattern>& slots, int16_t& count, bool keepCount)
{
    pictIOStreamIn stream(file, file.getVersion());
    try {
        int32_t n = 0;
        if (file.getVersion() > 299) {
            stream.read4(n);
        } else {
            int16_t shortCount = 0;
            stream.read2(shortCount);
            stream.skip(2);
            n = shortCount;
        }
        if (n > INT16_MAX)
            throw baseIOStream::badData;
        if (!keepCount)
            count = static_cast<int16_t>(std::max(n, 0));
        const int32_t numItems = n;
        QV_ASSERT(numItems > 0);
        if (numItems <= 0) {
            slots.clear();
            return;
        }
        // A slot takes at least its 2-byte value.
        stream.checkCount(numItems, 2);
        std::vector<filePattern> read(static_cast<size_t>(numItems));
        for (filePattern& slot : read)
            slot.read(stream);
        slots = std::move(read);
    } catch (baseIOStream::exception code) {
        if (code == baseIOStream::abortRead)
            throw;
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeFilePatternsUnreadable);
    }
}
