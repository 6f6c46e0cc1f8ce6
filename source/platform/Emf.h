// Enhanced metafiles: a writer that builds the records of a metafile in
// memory (header, mapping mode and extents, pens, brushes, lines, pixels,
// polygons and text) and a bounded reader that checks a metafile and lists
// its records. Record numbers and layouts are those of uemf.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace emf
{

struct RectL
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct PointL
{
    int32_t x = 0;
    int32_t y = 0;
};

// Size of the header record the writer makes (the base header without
// description, pixel format or micrometre size).
constexpr uint32_t headerSize = 88;

class Writer
{
public:
    // frame: the picture frame in hundredths of a millimetre; bounds: the
    // drawn area in device units; the reference device's size in pixels and
    // millimetres.
    Writer(const RectL& frame, const RectL& bounds, const PointL& devicePixels, const PointL& deviceMillimetres);

    void setMapMode(uint32_t mode);
    void setWindowExt(int32_t cx, int32_t cy);
    void setWindowOrg(int32_t x, int32_t y);
    void setViewportExt(int32_t cx, int32_t cy);
    // Object handles start at 1; stock objects have U_STOCK_OBJECT set.
    uint32_t createPen(uint32_t style, int32_t width, uint32_t colorRef);
    uint32_t createBrush(uint32_t style, uint32_t colorRef);
    void selectObject(uint32_t handle);
    void deleteObject(uint32_t handle);
    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    void setPixel(int32_t x, int32_t y, uint32_t colorRef);
    // Coordinates are clamped to 16 bits.
    void polygon(const std::vector<PointL>& points);
    void setTextColor(uint32_t colorRef);
    void setBkMode(uint32_t mode);
    void setTextAlign(uint32_t flags);
    void saveDC();
    void restoreDC(int32_t level);
    // Single-byte text at (x, y) in the selected font.
    void textOut(int32_t x, int32_t y, const std::string& text);

    size_t recordCount() const { return mRecords + 1; }
    // The metafile with its end record; the writer is then finished.
    std::vector<uint8_t> finish();

private:
    void put32(uint32_t v);
    void put16(uint16_t v);
    void beginRecord(uint32_t type, uint32_t size);
    void simple(uint32_t type, std::initializer_list<uint32_t> values);

    std::vector<uint8_t> mBytes;
    uint32_t mRecords = 0;
    uint32_t mNextHandle = 1;
    bool mFinished = false;
};

struct Summary
{
    bool valid = false;
    std::string error;
    uint32_t headerSize = 0;
    RectL bounds;
    RectL frame;
    uint32_t bytes = 0;
    uint32_t records = 0;
    uint16_t handles = 0;
    std::vector<uint32_t> types;

    size_t count(uint32_t type) const;
};

// Checks the header and walks the records; never reads outside the data
// and stops after maxRecords.
constexpr size_t maxRecords = 10000000;
Summary readSummary(const std::vector<uint8_t>& data);
// The file's bytes (at most maxFileBytes); false when it cannot be read.
constexpr size_t maxFileBytes = 512u * 1024u * 1024u;
bool readFile(const std::string& path, std::vector<uint8_t>& out);
bool writeFile(const std::string& path, const std::vector<uint8_t>& data);

} // namespace emf
