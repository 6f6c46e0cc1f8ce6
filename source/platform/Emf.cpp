#include "platform/Emf.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include <uemf.h>

namespace emf
{
namespace
{
uint32_t get32(const std::vector<uint8_t>& d, size_t at)
{
    return static_cast<uint32_t>(d[at]) | (static_cast<uint32_t>(d[at + 1]) << 8) |
           (static_cast<uint32_t>(d[at + 2]) << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

int32_t getS32(const std::vector<uint8_t>& d, size_t at) { return static_cast<int32_t>(get32(d, at)); }

RectL getRect(const std::vector<uint8_t>& d, size_t at)
{
    return RectL{getS32(d, at), getS32(d, at + 4), getS32(d, at + 8), getS32(d, at + 12)};
}

uint16_t clamp16(int32_t v)
{
    return static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)));
}
} // namespace

Writer::Writer(const RectL& frame, const RectL& bounds, const PointL& devicePixels, const PointL& deviceMillimetres)
{
    beginRecord(U_EMR_HEADER, headerSize);
    for (int32_t v : {bounds.left, bounds.top, bounds.right, bounds.bottom})
        put32(static_cast<uint32_t>(v));
    for (int32_t v : {frame.left, frame.top, frame.right, frame.bottom})
        put32(static_cast<uint32_t>(v));
    put32(U_ENHMETA_SIGNATURE);
    put32(0x00010000); // version
    put32(0);          // bytes, set by finish
    put32(0);          // records, set by finish
    put16(0);          // handles, set by finish
    put16(0);
    put32(0); // description length
    put32(0); // description offset
    put32(0); // palette entries
    put32(static_cast<uint32_t>(devicePixels.x));
    put32(static_cast<uint32_t>(devicePixels.y));
    put32(static_cast<uint32_t>(deviceMillimetres.x));
    put32(static_cast<uint32_t>(deviceMillimetres.y));
}

void Writer::put32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        mBytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer::put16(uint16_t v)
{
    mBytes.push_back(static_cast<uint8_t>(v));
    mBytes.push_back(static_cast<uint8_t>(v >> 8));
}

void Writer::beginRecord(uint32_t type, uint32_t size)
{
    put32(type);
    put32(size);
    ++mRecords;
}

void Writer::simple(uint32_t type, std::initializer_list<uint32_t> values)
{
    if (mFinished)
        return;
    beginRecord(type, static_cast<uint32_t>(8 + 4 * values.size()));
    for (uint32_t v : values)
        put32(v);
}

void Writer::setMapMode(uint32_t mode) { simple(U_EMR_SETMAPMODE, {mode}); }
void Writer::setWindowExt(int32_t cx, int32_t cy)
{
    simple(U_EMR_SETWINDOWEXTEX, {static_cast<uint32_t>(cx), static_cast<uint32_t>(cy)});
}
void Writer::setWindowOrg(int32_t x, int32_t y)
{
    simple(U_EMR_SETWINDOWORGEX, {static_cast<uint32_t>(x), static_cast<uint32_t>(y)});
}
void Writer::setViewportExt(int32_t cx, int32_t cy)
{
    simple(U_EMR_SETVIEWPORTEXTEX, {static_cast<uint32_t>(cx), static_cast<uint32_t>(cy)});
}

uint32_t Writer::createPen(uint32_t style, int32_t width, uint32_t colorRef)
{
    const uint32_t handle = mNextHandle++;
    simple(U_EMR_CREATEPEN, {handle, style, static_cast<uint32_t>(width), 0u, colorRef});
    return handle;
}

uint32_t Writer::createBrush(uint32_t style, uint32_t colorRef)
{
    const uint32_t handle = mNextHandle++;
    simple(U_EMR_CREATEBRUSHINDIRECT, {handle, style, colorRef, 0u});
    return handle;
}

void Writer::selectObject(uint32_t handle) { simple(U_EMR_SELECTOBJECT, {handle}); }
void Writer::deleteObject(uint32_t handle) { simple(U_EMR_DELETEOBJECT, {handle}); }
void Writer::moveTo(int32_t x, int32_t y) { simple(U_EMR_MOVETOEX, {static_cast<uint32_t>(x), static_cast<uint32_t>(y)}); }
void Writer::lineTo(int32_t x, int32_t y) { simple(U_EMR_LINETO, {static_cast<uint32_t>(x), static_cast<uint32_t>(y)}); }
void Writer::setPixel(int32_t x, int32_t y, uint32_t colorRef)
{
    simple(U_EMR_SETPIXELV, {static_cast<uint32_t>(x), static_cast<uint32_t>(y), colorRef});
}
void Writer::setTextColor(uint32_t colorRef) { simple(U_EMR_SETTEXTCOLOR, {colorRef}); }
void Writer::setBkMode(uint32_t mode) { simple(U_EMR_SETBKMODE, {mode}); }
void Writer::setTextAlign(uint32_t flags) { simple(U_EMR_SETTEXTALIGN, {flags}); }
void Writer::saveDC() { simple(U_EMR_SAVEDC, {}); }
void Writer::restoreDC(int32_t level) { simple(U_EMR_RESTOREDC, {static_cast<uint32_t>(level)}); }

void Writer::polygon(const std::vector<PointL>& points)
{
    if (mFinished || points.empty() || points.size() > 1000000)
        return;
    RectL box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const PointL& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    beginRecord(U_EMR_POLYGON16, static_cast<uint32_t>(28 + 4 * points.size()));
    for (int32_t v : {box.left, box.top, box.right, box.bottom})
        put32(static_cast<uint32_t>(v));
    put32(static_cast<uint32_t>(points.size()));
    for (const PointL& p : points) {
        put16(clamp16(p.x));
        put16(clamp16(p.y));
    }
}

void Writer::textOut(int32_t x, int32_t y, const std::string& text)
{
    if (mFinished || text.empty())
        return;
    const std::string t = text.substr(0, 65535);
    const uint32_t n = static_cast<uint32_t>(t.size());
    const uint32_t fixed = 76;
    const uint32_t stringBytes = (n + 3) & ~3u;
    beginRecord(U_EMR_EXTTEXTOUTA, fixed + stringBytes + 4 * n);
    for (int i = 0; i < 4; ++i)
        put32(0); // bounds: not computed
    put32(U_GM_COMPATIBLE);
    float scale = 1.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &scale, 4);
    put32(bits);
    put32(bits);
    put32(static_cast<uint32_t>(x));
    put32(static_cast<uint32_t>(y));
    put32(n);
    put32(fixed); // string offset
    put32(0);     // options
    for (int i = 0; i < 4; ++i)
        put32(0);
    put32(fixed + stringBytes); // advance offset
    mBytes.insert(mBytes.end(), t.begin(), t.end());
    mBytes.resize(mBytes.size() + (stringBytes - n), 0);
    // No advances known: 0 lets the reader use the font's own widths.
    for (uint32_t i = 0; i < n; ++i)
        put32(0);
}

std::vector<uint8_t> Writer::finish()
{
    if (!mFinished) {
        simple(U_EMR_EOF, {0u, 16u, 20u});
        mFinished = true;
        const auto total = static_cast<uint32_t>(mBytes.size());
        for (int i = 0; i < 4; ++i) {
            mBytes[48 + i] = static_cast<uint8_t>(total >> (8 * i));
            mBytes[52 + i] = static_cast<uint8_t>(mRecords >> (8 * i));
        }
        const uint16_t handles = static_cast<uint16_t>(std::min<uint32_t>(mNextHandle, 0xFFFF));
        mBytes[56] = static_cast<uint8_t>(handles);
        mBytes[57] = static_cast<uint8_t>(handles >> 8);
    }
    return mBytes;
}

size_t Summary::count(uint32_t type) const { return static_cast<size_t>(std::count(types.begin(), types.end(), type)); }

Summary readSummary(const std::vector<uint8_t>& data)
{
    Summary s;
    if (data.size() < headerSize) {
        s.error = "too short for a metafile header";
        return s;
    }
    if (get32(data, 0) != U_EMR_HEADER || get32(data, 40) != U_ENHMETA_SIGNATURE) {
        s.error = "not an enhanced metafile";
        return s;
    }
    s.headerSize = get32(data, 4);
    s.bounds = getRect(data, 8);
    s.frame = getRect(data, 24);
    s.bytes = get32(data, 48);
    s.records = get32(data, 52);
    s.handles = static_cast<uint16_t>(data[56] | (data[57] << 8));
    if (s.headerSize < headerSize || s.headerSize > data.size() || s.bytes > data.size()) {
        s.error = "damaged header";
        return s;
    }
    size_t at = 0;
    while (at + 8 <= s.bytes && s.types.size() < maxRecords) {
        const uint32_t type = get32(data, at);
        const uint32_t size = get32(data, at + 4);
        if (size < 8 || size % 4 != 0 || size > s.bytes - at) {
            s.error = "damaged record";
            return s;
        }
        s.types.push_back(type);
        at += size;
        if (type == U_EMR_EOF)
            break;
    }
    if (s.types.empty() || s.types.back() != U_EMR_EOF) {
        s.error = "no end record";
        return s;
    }
    if (s.types.size() != s.records) {
        s.error = "record count differs from the header";
        return s;
    }
    s.valid = true;
    return s;
}

bool readFile(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > maxFileBytes)
        return false;
    in.seekg(0);
    out.resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size)) || size == 0;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out.flush());
}

} // namespace emf
