// The small device layer the 2D drawing code draws through: pens, brushes,
// fonts and clip regions that are selected into a device and give back what
// was selected before, numbered saved states, a current position, raster
// operation and background bookkeeping, and integer device primitives.
//
// A GdiDevice either draws on a wxDC (a window back buffer, a wxMemoryDC
// over a wxBitmap, a printer) or, made without one, only keeps the
// bookkeeping and logs the primitives it is asked to draw. The bookkeeping
// never needs a display server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/region.h>

class wxDC;

namespace gdi
{

// Pen styles.
constexpr int32_t psSolid = 0;
constexpr int32_t psNull = 5;
// Raster operations (binary).
constexpr int32_t r2Black = 1;
constexpr int32_t r2NotXorPen = 10;
constexpr int32_t r2CopyPen = 13;
// Background modes.
constexpr int32_t bkTransparent = 1;
constexpr int32_t bkOpaque = 2;
// Polygon fill modes.
constexpr int32_t fillAlternate = 1;
constexpr int32_t fillWinding = 2;
// Text alignment bits.
constexpr uint32_t taUpdateCP = 1;
constexpr uint32_t taLeft = 0;
constexpr uint32_t taRight = 2;
constexpr uint32_t taCenter = 6;
constexpr uint32_t taTop = 0;
constexpr uint32_t taBottom = 8;
constexpr uint32_t taBaseline = 24;
// Region combination.
constexpr int32_t rgnAnd = 1;
constexpr int32_t rgnCopy = 5;
// Answers of the region calls.
constexpr int32_t regionError = 0;
constexpr int32_t regionNull = 1;
constexpr int32_t regionSimple = 2;
constexpr int32_t regionComplex = 3;

// A colour as 0x00BBGGRR.
using ColorRef = uint32_t;
constexpr ColorRef rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}
constexpr uint8_t redOf(ColorRef c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t greenOf(ColorRef c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t blueOf(ColorRef c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

struct Point
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point& other) const = default;
};

struct Rect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const Rect& other) const = default;
};

struct LogPen
{
    int32_t style = psSolid;
    int32_t width = 0;
    ColorRef color = 0;
};

// The 60-byte font record of the text primitives. The escapement is the
// text angle in tenths of a degree.
#pragma pack(push, 1)
struct LogFont
{
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[32] = {};

    // The face name up to its first zero byte (at most 31 characters).
    std::string face() const;
    // Copies at most 31 bytes and terminates.
    void setFace(const std::string& name);
};
#pragma pack(pop)
static_assert(sizeof(LogFont) == 60, "the font record is 60 bytes");

enum class ObjectKind
{
    pen,
    brush,
    font,
    region
};

// A device object. Created by the create functions below, deleted by
// deleteObject (which refuses while the object is selected somewhere).
class Object
{
public:
    explicit Object(ObjectKind kind) : mKind(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind kind() const { return mKind; }
    bool isStock() const { return mStock; }
    // Whether a live device has it selected, now or in a saved state.
    bool isSelected() const;
    void markStock() { mStock = true; }

private:
    ObjectKind mKind;
    bool mStock = false;
};

class Pen : public Object
{
public:
    explicit Pen(const LogPen& pen) : Object(ObjectKind::pen), logPen(pen) {}
    LogPen logPen;
};

class Brush : public Object
{
public:
    Brush(ColorRef colour, bool hollow) : Object(ObjectKind::brush), color(colour), isNull(hollow) {}
    ColorRef color;
    bool isNull;
};

class Font : public Object
{
public:
    explicit Font(const LogFont& font) : Object(ObjectKind::font), logFont(font) {}
    LogFont logFont;
};

class Region : public Object
{
public:
    Region() : Object(ObjectKind::region) {}
    explicit Region(const wxRegion& r) : Object(ObjectKind::region), region(r) {}
    wxRegion region;
};

// Font faces documents name, mapped to the metric-compatible faces installed
// with the program: "Arial" (and the sans-serif system faces) -> "Liberation
// Sans", "Times New Roman"/"Times" -> "Liberation Serif", "Courier
// New"/"Courier" -> "Liberation Mono", in any case; other faces unchanged.
std::string mapFaceName(const std::string& face);

// Metrics of the selected font in device units.
struct TextMetric
{
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t externalLeading = 0;
    char breakChar = ' ';
};

Pen* createPen(int32_t style, int32_t width, ColorRef colour);
Pen* createPenIndirect(const LogPen& pen);
Brush* createSolidBrush(ColorRef colour);
// Null for a record that no font can be made from (an empty face name or a
// height beyond 16384 in size).
Font* createFontIndirect(const LogFont& font);
// A polygon region; the fill mode is fillAlternate (odd-even) or
// fillWinding. Null for fewer than 3 points.
Region* createPolygonRgn(const Point* points, int32_t count, int32_t fillMode);
// The rectangle without its right column and bottom row, as device regions are.
Region* createRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
Region* createRectRgnIndirect(const Rect& rect);
// dst = a AND b (rgnAnd) or a copy of a (rgnCopy); answers the kind of the
// result (regionNull, regionSimple, regionComplex) or regionError.
int32_t combineRgn(Region* dst, const Region* a, const Region* b, int32_t mode);
// Deletes an object that is not selected into any device; stock objects
// and null are ignored. False when nothing was deleted.
bool deleteObject(Object* object);

// Stock objects: never deleted.
Pen* stockBlackPen();
Pen* stockNullPen();
Brush* stockWhiteBrush();
Brush* stockNullBrush();
Font* stockSystemFont();

// One primitive logged by a device without a wxDC.
struct LoggedPrimitive
{
    enum class Kind
    {
        line,
        pixel,
        polygon,
        fillRect,
        text
    } kind = Kind::line;
    std::vector<Point> points;
    LogPen pen;
    ColorRef fill = 0;
    bool filled = false;
    int32_t rop = r2CopyPen;
    std::string text;
    // Text runs: the advance of every character.
    std::vector<int32_t> advances;
    uint32_t textAlign = 0;
};

class GdiDevice
{
public:
    // Without a wxDC the device keeps the bookkeeping and logs primitives.
    explicit GdiDevice(wxDC* dc = nullptr);
    ~GdiDevice();
    GdiDevice(const GdiDevice&) = delete;
    GdiDevice& operator=(const GdiDevice&) = delete;

    wxDC* getWxDC() const { return mDC; }
    bool drawsPixels() const { return mDC != nullptr; }

    // ---- selection --------------------------------------------------------------
    // Selects a pen, brush or font and answers the object of its kind that
    // was selected before; null (and nothing changes) for null or a region.
    Object* selectObject(Object* object);
    Pen* currentPen() const { return mState.pen; }
    Brush* currentBrush() const { return mState.brush; }
    Font* currentFont() const { return mState.font; }

    // ---- saved states ----------------------------------------------------------
    // Saves pen, brush, font, clip region, raster operation, background
    // mode and colour, text colour and alignment, the viewport origin and
    // the current position; answers the new level (1, 2, ...).
    int32_t saveDC();
    // A positive level restores that state and drops it and those above;
    // a negative one counts back from the newest. False for a level that
    // does not exist (nothing changes).
    bool restoreDC(int32_t level);
    int32_t savedLevels() const { return static_cast<int32_t>(mSaved.size()); }

    // ---- clipping (device coordinates) -------------------------------------------
    // Replaces the clip region by a copy of the region; null removes it.
    int32_t selectClipRgn(const Region* region);
    // 1 and a copy of the clip region into target when there is one, 0 when
    // there is none, -1 for a null target.
    int32_t getClipRgn(Region* target) const;
    bool hasClipRegion() const { return mState.hasClip; }
    // The bounding box of the clip region, or of the whole device without one.
    Rect getClipBox() const;
    // Whether any pixel of the rectangle may be drawn.
    bool rectVisible(const Rect& rect) const;
    bool ptVisible(int32_t x, int32_t y) const;

    // ---- state -----------------------------------------------------------------
    // Answers the previous mode. Recorded always; a wxDC draws with copy
    // mode whatever is recorded (cairo devices have no bitwise NOT-XOR),
    // so callers must not rely on the device to invert pixels.
    int32_t setROP2(int32_t mode);
    int32_t getROP2() const { return mState.rop; }
    // Muted drawing: the colours of pens, brushes, pixels and text reach
    // the wxDC blended halfway toward the background colour. It stands for
    // the NOT-XOR drawing of a reference plan, which cairo devices cannot
    // do. Only the pixels change: the selected objects, the text colour and
    // the log keep the colours given. Answers the previous setting.
    bool setMuted(bool on);
    bool isMuted() const { return mMuted; }
    // The colour halfway from the colour to the background (rounded up).
    static ColorRef mutedColor(ColorRef colour, ColorRef background);
    int32_t setBkMode(int32_t mode);
    int32_t getBkMode() const { return mState.bkMode; }
    ColorRef setBkColor(ColorRef colour);
    ColorRef getBkColor() const { return mState.bkColor; }
    ColorRef setTextColor(ColorRef colour);
    ColorRef getTextColor() const { return mState.textColor; }
    uint32_t setTextAlign(uint32_t flags);
    uint32_t getTextAlign() const { return mState.textAlign; }
    // Logical to device: logical plus the viewport origin.
    Point setViewportOrg(int32_t x, int32_t y);
    Point getViewportOrg() const { return mState.origin; }
    void LPtoDP(Point* points, int32_t count) const;

    // ---- primitives (logical coordinates) ------------------------------------------
    Point moveTo(int32_t x, int32_t y);
    Point currentPosition() const { return mState.position; }
    // From the current position to (x, y), leaving out the end pixel;
    // (x, y) becomes the current position.
    void lineTo(int32_t x, int32_t y);
    void setPixel(int32_t x, int32_t y, ColorRef colour);
    // Outline with the current pen, filled with the current brush (odd-even).
    void polygon(const Point* points, int32_t count);
    // The rectangle without its right column and bottom row, in the colour.
    void fillRect(const Rect& rect, ColorRef colour);
    // The text at (x, y) placed by the text alignment (left, centre or
    // right; top, baseline or bottom), turned by the font's escapement, in
    // the text colour, on the background colour when the mode is opaque.
    void textOut(int32_t x, int32_t y, const std::string& text);
    // As textOut, but every character is placed by the advance given for
    // it (missing advances take the font's own); a fitted run.
    void extTextOut(int32_t x, int32_t y, const std::string& text, const std::vector<int32_t>& advances);
    // Measures in the selected font (the system font without one). A device
    // without a wxDC has no font renderer and answers the nominal metrics of
    // the font's height: ascent 0.8 and descent 0.2 of it, each character
    // 0.6 of it wide.
    TextMetric getTextMetrics() const;
    Point getTextExtent(const std::string& text) const;
    // The advance of every character of the text (one per byte).
    std::vector<double> charAdvances(const std::string& text) const;
    // Device resolution in dots per inch (96 without a wxDC).
    void logPixels(double& x, double& y) const;
    // Device size in pixels (0 x 0 without a wxDC).
    void deviceSize(int32_t& width, int32_t& height) const;

    // ---- the log of a device without a wxDC ------------------------------------------
    const std::vector<LoggedPrimitive>& log() const { return mLog; }
    void clearLog() { mLog.clear(); }
    // At most this many primitives are logged; later ones are counted only.
    static constexpr size_t maxLogged = 1000000;
    size_t droppedFromLog() const { return mDropped; }

private:
    struct State
    {
        Pen* pen = nullptr;
        Brush* brush = nullptr;
        Font* font = nullptr;
        bool hasClip = false;
        wxRegion clip;
        int32_t rop = r2CopyPen;
        int32_t bkMode = bkOpaque;
        ColorRef bkColor = rgb(255, 255, 255);
        ColorRef textColor = 0;
        uint32_t textAlign = 0;
        Point origin;
        Point position;
    };

    friend class Object;
    bool holds(const Object* object) const;
    void applyPen();
    void applyBrush();
    void applyClip();
    void applyAll();
    void record(LoggedPrimitive primitive);
    LogPen effectivePen() const;
    // The colour a wxDC draws for a colour of ours (muted when asked).
    wxColour drawn(ColorRef colour) const;

    wxDC* mDC = nullptr;
    bool mMuted = false;
    State mState;
    std::vector<State> mSaved;
    std::vector<LoggedPrimitive> mLog;
    size_t mDropped = 0;
};

} // namespace gdi
