#include "symbols/sym3DDxf.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "error/MessagingSystem.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"
#include "utility/StringPool.h"

namespace
{
constexpr int32_t codeRecordDamaged = 272030113;
constexpr uint32_t traceTooManyCorners = 314003216;
constexpr uint32_t traceBadNeighbour = 314007723;

// The smallest stored face: counts, index and bytes of the current form.
constexpr int64_t minFaceBytes = 2 + 2 + 4 + 1 + 1 + 4 + 8 + 8;
// The smallest stored text: its length and the terminating zero.
constexpr int64_t minTextBytes = 4 + 1;

int32_t checkedNeighbour(int32_t value, bool trace)
{
    if (value < 0 && value != -1) {
        if (trace)
            QV_DEBUG_TRACE(traceBadNeighbour);
        return -1;
    }
    return value;
}
} // namespace

// ---- face -----------------------------------------------------------------------------------

sym3DFace::sym3DFace() = default;

baseIOStream& sym3DFace::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < 300)
        stream.skip(2);
    uint32_t count = 0;
    if (v >= 351 && v <= 910) {
        uint32_t wide = 0;
        stream.read4(wide);
        count = wide & 0xFFFFu;
    } else {
        uint16_t narrow = 0;
        stream.read2(narrow);
        count = narrow;
    }
    if (count > maxStoredCorners)
        throw baseIOStream::badData;
    vertCount = static_cast<uint16_t>(count);
    stream.read2(mEdgeFlags);
    if (v < 367) {
        uint8_t first = 0;
        uint8_t second = 0;
        stream.read1(first);
        stream.read1(second);
        mMaterialIndex = static_cast<int32_t>(first) - 1;
    } else {
        stream.read4(mMaterialIndex);
    }
    if (mMaterialIndex < 0)
        mMaterialIndex = 0;
    stream.read1(mAxisCode);
    stream.read1(mFaceFlags);
    for (size_t i = 0; i < vertCount; ++i) {
        Location3& corner = mCorners[i];
        if (v > 1413) {
            stream.read8(corner.x);
            stream.read8(corner.y);
            stream.read8(corner.z);
        } else {
            float x = 0.0f, y = 0.0f, z = 0.0f;
            stream.read4(x);
            stream.read4(y);
            stream.read4(z);
            corner = Location3(x, y, z);
        }
    }
    for (size_t i = 0; i < vertCount; ++i) {
        int32_t neighbour = -1;
        if (v > 350) {
            stream.read4(neighbour);
        } else {
            int16_t narrow = -1;
            stream.read2(narrow);
            neighbour = narrow;
        }
        mNeighbors[i] = checkedNeighbour(neighbour, v > 899);
    }
    if (v > 812) {
        uint32_t points = 0;
        stream.read4(points);
        const size_t n = stream.checkCount(static_cast<int64_t>(points), 16);
        mTexUV.assign(n, Location());
        for (Location& point : mTexUV)
            point.read(stream);
    }
    if (v > 1059) {
        stream.read8(mTexWidth);
        stream.read8(mTexHeight);
    }
    return stream;
}

baseIOStream& sym3DFace::write(baseIOStream& stream) const
{
    uint16_t count = vertCount;
    if (count > maxStoredCorners) {
        QV_DEBUG_TRACE(traceTooManyCorners);
        count = maxStoredCorners;
    }
    stream.writeValue(count);
    stream.writeValue(mEdgeFlags);
    stream.write4(mMaterialIndex);
    stream.write1(mAxisCode);
    stream.write1(mFaceFlags);
    for (size_t i = 0; i < count; ++i) {
        stream.write8(mCorners[i].x);
        stream.write8(mCorners[i].y);
        stream.write8(mCorners[i].z);
    }
    for (size_t i = 0; i < count; ++i)
        stream.write4(mNeighbors[i]);
    stream.write4(static_cast<uint32_t>(mTexUV.size()));
    for (const Location& point : mTexUV)
        point.write(stream);
    stream.write8(mTexWidth);
    stream.write8(mTexHeight);
    return stream;
}

bool sym3DFace::isEqual(const sym3DFace& other) const
{
    if (vertCount != other.vertCount || mEdgeFlags != other.mEdgeFlags || mMaterialIndex != other.mMaterialIndex ||
        mAxisCode != other.mAxisCode || mFaceFlags != other.mFaceFlags)
        return false;
    if (mCorners != other.mCorners || mNeighbors != other.mNeighbors)
        return false;
    return std::equal(mTexUV.begin(), mTexUV.end(), other.mTexUV.begin(), other.mTexUV.end(),
                      [](const Location& a, const Location& b) { return a.equals(b); });
}

bool sym3DFace::hasNaN() const
{
    const size_t used = std::min<size_t>(vertCount, cornerSlots);
    for (size_t i = 0; i < used; ++i) {
        const Location3& c = mCorners[i];
        if (std::isnan(c.x) || std::isnan(c.y) || std::isnan(c.z))
            return true;
    }
    return false;
}

void sym3DFace::setNeighbor(int32_t edge, int32_t face)
{
    if (edge < 0 || static_cast<size_t>(edge) >= cornerSlots)
        return;
    mNeighbors[static_cast<size_t>(edge)] = checkedNeighbour(face, true);
}

// ---- mesh -----------------------------------------------------------------------------------

sym3DDxf::sym3DDxf(const sym3DDxf& other)
    : lobject(other), mVersion(other.mVersion), mFaces(other.mFaces), mAutoEdges(other.mAutoEdges),
      mSmoothAngle(other.mSmoothAngle), mMaterialNames(other.mMaterialNames)
{
}

sym3DDxf& sym3DDxf::operator=(const sym3DDxf& other)
{
    if (this != &other) {
        mVersion = other.mVersion;
        mFaces = other.mFaces;
        mAutoEdges = other.mAutoEdges;
        mSmoothAngle = other.mSmoothAngle;
        mMaterialNames = other.mMaterialNames;
    }
    return *this;
}

void sym3DDxf::setName(const std::string& name)
{
    mName = name.empty() ? nullptr : StringPool::intern(name.c_str());
}

baseIOStream& sym3DDxf::read(baseIOStream& stream)
{
    if (mVersion > oldLibraryVersion) {
        stream.read2(mVersion);
        std::string name;
        stream.readString(name);
        setName(name);
        stream.read4(mId);
    }
    stream.setVersion(mVersion);
    const int32_t v = mVersion;
    if (v < 300)
        stream.skip(2);
    size_t count = 0;
    if (v >= 900) {
        uint32_t wide = 0;
        stream.read4(wide);
        count = stream.checkCount(static_cast<int64_t>(wide), minFaceBytes);
    } else {
        uint16_t narrow = 0;
        stream.read2(narrow);
        count = narrow;
    }
    if (v < 1277)
        stream.skip(4);
    if (v < 300)
        stream.skip(10);

    mFaces.clear();
    mMaterialNames.clear();
    if (v <= oldLibraryVersion)
        return stream;

    // Faces of older versions may be smaller than the current form; the
    // count is bounded by the bytes left at their smallest size.
    stream.checkCount(static_cast<int64_t>(count), 2 + 2 + 2 + 1 + 1);
    mFaces.reserve(count);
    bool failed = false;
    for (size_t i = 0; i < count; ++i) {
        sym3DFace face;
        try {
            face.read(stream);
        } catch (baseIOStream::exception code) {
            if (code != baseIOStream::badData)
                throw;
            MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeRecordDamaged);
            failed = true;
            continue;
        }
        mFaces.push_back(std::move(face));
    }
    if (!failed && v > 366) {
        uint32_t names = 0;
        stream.read4(names);
        mMaterialNames.resize(stream.checkCount(static_cast<int64_t>(names), minTextBytes));
        for (std::string& name : mMaterialNames)
            stream.readString(name);
    }
    std::erase_if(mFaces, [](const sym3DFace& face) { return face.hasNaN(); });
    return stream;
}

baseIOStream& sym3DDxf::write(baseIOStream& stream) const
{
    const_cast<sym3DDxf*>(this)->mVersion = currentVersion;
    stream.write2(mVersion);
    stream.writeString(getName());
    stream.write4(mId);
    stream.write4(static_cast<uint32_t>(mFaces.size()));
    for (const sym3DFace& face : mFaces)
        face.write(stream);
    stream.write4(static_cast<uint32_t>(mMaterialNames.size()));
    for (const std::string& name : mMaterialNames)
        stream.writeString(name);
    return stream;
}

bool sym3DDxf::isEqual(const sym3DDxf& other) const
{
    if (mFaces.size() != other.mFaces.size() || mMaterialNames != other.mMaterialNames)
        return false;
    for (size_t i = 0; i < mFaces.size(); ++i) {
        if (!mFaces[i].isEqual(other.mFaces[i]))
            return false;
    }
    return true;
}

// ---- old library files ------------------------------------------------------------------

namespace
{
constexpr size_t directoryHeadBytes = 12;
constexpr size_t directoryEntryBytes = 12;
constexpr size_t directoryNameBytes = 8;
// The head of a record: its 16-bit length and 16-bit kind.
constexpr int16_t recordHeadBytes = 4;

bool sameDirectoryName(const unsigned char* entry, const std::string& name)
{
    for (size_t i = 0; i < directoryNameBytes; ++i) {
        const unsigned char wanted = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
        if (std::tolower(entry[i]) != std::tolower(wanted))
            return false;
    }
    return true;
}

// The data of the next record as a stream at the old library version.
bool nextRecord(pictIO& file, memoryBufferIOStream& stream)
{
    int16_t length = 0;
    const unsigned char* record = file.readRecord(length, false);
    if (record == nullptr || length < recordHeadBytes)
        return false;
    stream.assign(record + recordHeadBytes, static_cast<uint32_t>(length - recordHeadBytes));
    stream.seek(0);
    stream.setVersion(sym3DDxf::oldLibraryVersion);
    return true;
}
} // namespace

sym3DDxf::sym3DDxf(const std::string& path, const std::string& name) : mVersion(oldLibraryVersion)
{
    pictIO file;
    if (file.open(path, 0) < 0)
        return;
    unsigned char head[directoryHeadBytes] = {};
    if (file.readBytes(head, static_cast<int32_t>(directoryHeadBytes)) != static_cast<int32_t>(directoryHeadBytes))
        return;
    const auto entries = static_cast<uint16_t>(head[0] | (head[1] << 8));
    int64_t offset = -1;
    for (uint16_t i = 0; i < entries && offset < 0; ++i) {
        unsigned char entry[directoryEntryBytes] = {};
        if (file.readBytes(entry, static_cast<int32_t>(directoryEntryBytes)) !=
            static_cast<int32_t>(directoryEntryBytes))
            return;
        if (sameDirectoryName(entry, name))
            offset = static_cast<int64_t>(static_cast<uint32_t>(entry[8] | (entry[9] << 8) | (entry[10] << 16) |
                                                                (static_cast<uint32_t>(entry[11]) << 24)));
    }
    if (offset < 0 || file.seek(offset, 0) < 0)
        return;

    try {
        memoryBufferIOStream stream(oldLibraryVersion);
        if (!nextRecord(file, stream))
            return;
        read(stream);
        stream.seek(0);
        // The header again, for the face count the mesh reader leaves to
        // the loader: 2 skipped bytes, then the count.
        stream.skip(2);
        uint16_t count = 0;
        stream.read2(count);
        std::vector<sym3DFace> faces;
        faces.reserve(std::min<size_t>(count, static_cast<size_t>(file.bytesAfterPosition() / 4 + 1)));
        for (uint16_t i = 0; i < count; ++i) {
            if (!nextRecord(file, stream))
                return;
            sym3DFace face;
            face.read(stream);
            faces.push_back(std::move(face));
        }
        std::erase_if(faces, [](const sym3DFace& face) { return face.hasNaN(); });
        mFaces = std::move(faces);
    } catch (baseIOStream::exception) {
        mFaces.clear();
    } catch (pictIO::exception) {
        mFaces.clear();
    }
}

void registerSymbolTypes()
{
    ObjectFactory::registerObjectType(sym3DDxf::typeId, &ObjectFactory::construct<sym3DDxf>);
}
