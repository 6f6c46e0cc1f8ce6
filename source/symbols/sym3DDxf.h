// sym3DDxf: the 3D body of a library symbol, a mesh of planar faces of
// three or four corners (sym3DFace). Meshes live in the plan-wide symbol
// table and in library elements; they are never placed in a plan by
// themselves.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/Direction3.h"
#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "objectmodel/lobject.h"

class baseIOStream;

class sym3DFace : public lobject
{
public:
    static constexpr int16_t typeId = 117;
    // Corner slots of a face; a stored face uses at most four.
    static constexpr size_t cornerSlots = 8;
    static constexpr uint16_t maxStoredCorners = 4;
    // Edge bit: the face has at least one smooth neighbour.
    static constexpr uint16_t smoothNeighbourBit = 0x1000;
    // Face flag: the face was reversed.
    static constexpr uint8_t reversedFlag = 0x10;

    sym3DFace();

    int16_t which() const override { return typeId; }
    // The face record at the stream's version. A stored corner count above
    // four throws baseIOStream::badData; the stream is then past the count
    // and the edge flags only.
    baseIOStream& read(baseIOStream& stream) override;
    // Always the current form; a corner count above four is written as four.
    baseIOStream& write(baseIOStream& stream) const override;

    // Same corner count, edge flags, material index, axis code and face
    // flags, every corner slot and neighbour equal (exactly), and equal
    // texture points.
    virtual bool isEqual(const sym3DFace& other) const;
    // True when a coordinate of a used corner is not a number.
    bool hasNaN() const;
    // Stores the face across an edge; a negative index other than -1 is
    // traced and stored as -1.
    void setNeighbor(int32_t edge, int32_t face);
    void addTexUV(const Location& point) { mTexUV.push_back(point); }
    void setTexHeight(double height) { mTexHeight = height; }

    std::array<Location3, cornerSlots> mCorners{};
    uint16_t vertCount = 0;
    uint16_t mEdgeFlags = 15;
    int32_t mMaterialIndex = 0;
    double mTexWidth = 0.0;
    double mTexHeight = 0.0;
    uint8_t mTexSizeSet = 0;
    uint8_t mFaceFlags = 0;
    uint8_t mAxisCode = 0;
    std::array<int32_t, cornerSlots> mNeighbors{-1, -1, -1, -1, -1, -1, -1, -1};
    Direction3 mNormal;
    std::vector<Location> mTexUV;
};

class sym3DDxf : public lobject
{
public:
    static constexpr int16_t typeId = 116;
    // The version every record is written at.
    static constexpr int16_t currentVersion = 1537;
    // The version of a mesh from an old library file, which has no header.
    static constexpr int16_t oldLibraryVersion = 1;

    sym3DDxf() = default;
    // Copies the version, the faces, the edge mode, the smoothing angle and
    // the material names; the copy has no id (-1) and no name.
    sym3DDxf(const sym3DDxf& other);
    sym3DDxf& operator=(const sym3DDxf& other);
    // The mesh called name in an old library file (a record file with a
    // directory of 8-byte names and offsets). A file that does not open, a
    // name not in the directory or a damaged entry leaves the mesh empty;
    // the mesh keeps the old library version.
    sym3DDxf(const std::string& path, const std::string& name);

    int16_t which() const override { return typeId; }
    // The mesh record. The stream takes the mesh's version and keeps it.
    // A stored face of more than four corners is dropped (272030113) and
    // the faces after it are still read; the material names are then not
    // read. Faces with a coordinate that is not a number are removed.
    baseIOStream& read(baseIOStream& stream) override;
    // Always at the current version: version, name, id, faces, names.
    baseIOStream& write(baseIOStream& stream) const override;
    lobject* copy() const override { return new sym3DDxf(*this); }

    // Same number of faces, equal material names in order and every face
    // equal to the face at the same place.
    virtual bool isEqual(const sym3DDxf& other) const;

    size_t faceCount() const { return mFaces.size(); }
    int32_t getId() const { return mId; }
    void setId(int32_t id) { mId = id; }
    // Empty when the mesh has no name.
    std::string getName() const { return mName != nullptr ? mName : ""; }
    // Takes the name through the string pool; an empty name clears it.
    void setName(const std::string& name);
    void setAutoEdges(uint8_t flag) { mAutoEdges = flag; }

    int32_t mId = -1;
    const char* mName = nullptr;
    int16_t mVersion = currentVersion;
    std::vector<sym3DFace> mFaces;
    uint8_t mAutoEdges = 1;
    double mSmoothAngle = 45.0;
    std::vector<std::string> mMaterialNames;
};

// Enters the mesh's type id in the object factory.
void registerSymbolTypes();
