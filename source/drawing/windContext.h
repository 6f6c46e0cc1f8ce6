// windContext: the drawing context that draws on a device (a window, a
// memory bitmap, a printer page or a metafile) through gdi::GdiDevice.
// Lines are clipped to the device clip box and handed to the styled-line
// renderer; circles, arcs, box outlines, polygons, area fills and text are
// drawn in device coordinates rounded to whole units. Every pen is solid:
// dashed styles are laid out by the styled-line renderer.
//
// The device is held through a DC holder, a shared pointer to the device
// that copies of the context share; the last holder deletes the device and,
// when the context made it, the wxDC under it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/PenStack.h"
#include "drawing/drawingContext.h"

class wxDC;
class wxWindow;
class lineStyle;
class LineStyleTable;

class windContext : public drawingContext
{
public:
    using DCHolder = std::shared_ptr<gdi::GdiDevice>;

    static constexpr int32_t prefColorOffIsGrayscale = 213;
    // Bits of the output flags.
    static constexpr uint8_t colorOutputBit = 0x01;
    static constexpr uint8_t grayscaleBit = 0x02;
    // Device units added on every side of the clip box.
    static constexpr double clipMargin = 20.0;

    // Over a DC holder (view may be null).
    windContext(VadreViewBase* view, DCHolder holder);
    // Over a DC holder with a layer group and no view (previews, tests).
    windContext(layerGroup* group, DCHolder holder);
    // On the client area of a window: the context owns a client DC of the
    // window for its whole life.
    windContext(VadreViewBase* view, wxWindow* window);
    windContext(layerGroup* group, wxWindow* window);
    // From a view alone: on the view's window; a null view gives a context
    // without a device.
    explicit windContext(VadreViewBase* view);
    // Shares the device of the other context; a pen stack of its own.
    windContext(const windContext& other);
    windContext& operator=(const windContext&) = delete;
    ~windContext() override;

    // A holder of a device over the wxDC; the wxDC is deleted with the last
    // holder when owned is true.
    static DCHolder makeHolder(wxDC* dc, bool owned);
    // A holder of a bookkeeping device without a wxDC.
    static DCHolder makeBookkeepingHolder();

    // The program-wide resolution of metafile output (dots per inch; set by
    // the metafile export) and the average device resolution of the last
    // context that read one.
    static int32_t getMetafileResolution();
    static void setMetafileResolution(int32_t dots);
    static double getAverageResolution();

    // ---- drawingContext -------------------------------------------------------
    void beginPass() override;
    void readDeviceResolution() override;
    bool isRectVisible(const DoubleRect& rect) override;
    void drawLine(const Location& from, const Location& to) override;
    void drawArc(const Location& centre, double radius, const Location& start, const Location& end,
                 bool counterClockwise) override;
    void drawCircle(const circle& shape) override;
    // A circle; fillKind not 0 fills the 36-gon of the circle first with
    // the pattern fillKind, the colour, weight / 16 as scale and value1 and
    // value2 as offsets.
    void drawCurve(const Location& centre, double radius, int32_t fillKind, const rgbColor& colour, int32_t weight,
                   int32_t value1, int32_t value2, int32_t flags) override;
    void drawBoxOutline(const BoxInterface& box) override;
    // Left-aligned on the baseline through the position, natural width.
    void drawText(const Location& position, const std::string& text, int32_t alignment, uint32_t flags) override;
    // The text with its baseline baselineOffset (model length) beside the
    // position; alignment 0 left, 1 centre, 2 right, 3 fitted to the width
    // (a model length).
    void drawText(const Location& position, const std::string& text, double baselineOffset, double width,
                  int32_t alignment);
    void drawWithDC(const DeviceDrawer& drawer, int32_t argument) override;
    void drawBlockInstance(const cadBlockInst& instance) override;
    void fillArea(const std::vector<Location>& points, int32_t pattern, double scale, double angle,
                  const rgbColor& colour, double offsetX, double offsetY, bool flag) override;
    void fillPolygon(const std::vector<Location>& points) override;
    // The area fill with all the flag bits of a fill record (areaFill::flag*).
    void fillAreaFlags(const std::vector<Location>& points, int32_t pattern, double scale, double angle,
                       const rgbColor& colour, double offsetX, double offsetY, uint32_t flags);
    bool hasDevice() const override { return getHDC() != nullptr; }
    int32_t setROP2(int32_t mode) override;
    int32_t getROP2() const override;
    void setTransparentBk(bool on) override;
    void setColorOutput(bool on) override;
    bool isColorOutput() const override { return (outputFlags & colorOutputBit) != 0; }
    void setGrayscale(bool on) override;
    bool isGrayscale() const override { return (outputFlags & grayscaleBit) != 0; }
    void setOptionFlag(bool on) override { normalizeDirection = on; }
    bool getOptionFlag() const override { return normalizeDirection; }
    void pushPen(uint16_t style, const rgbColor& colour, uint16_t weight, uint32_t flags) override;
    void reselectPen() override;
    void popPen() override;
    gdi::GdiDevice* getHDC() const override { return dcHolder.get(); }
    DCHolder getDCHolder() const override { return dcHolder; }

    // ---- window context --------------------------------------------------------
    // Draws the device segment with the current line style: plainly for
    // style 0, else through the styled-line renderer.
    virtual void drawStyledLine(const Location& p1, const Location& p2, bool noEndCap, bool noStartCap);
    void drawDeviceLine(const Location& p1, const Location& p2) { drawStyledLine(p1, p2, false, false); }
    // The style at the index of the context's line-style table (see
    // setLineStyleTable), else of the plan-wide defaults of its view.
    // Throws when the context has neither.
    const lineStyle& getLineStyle(uint16_t index) const;
    // A table to take line styles from in place of the view's (not owned;
    // null to go back to the view's).
    void setLineStyleTable(const LineStyleTable* table) { mStyleTable = table; }
    // Screen settings for thumbnails: thin lines, 96 dpi, line scale 1.
    void useScreenDefaults();
    // Drops the device when it draws on a wxDC (the printer context's end).
    void deleteHeldDC();
    wxWindow* getWindow() const { return window; }
    PenStack& getPenStack() { return *penStack; }

    // The clip rectangle the context takes from its device: the client
    // rectangle of the window (when there is one), replaced by the clip box
    // of the device when that is not empty, grown by clipMargin.
    static DoubleRect clipBoundsFor(const gdi::GdiDevice* device, const wxWindow* window);

protected:
    // Puts the holder in place, sets the clip bounds and background and
    // reads the device resolution.
    void attachHolder(DCHolder holder, wxWindow* forWindow);
    void attachToWindow(wxWindow* target);

    bool normalizeDirection = false;
    DCHolder dcHolder;
    wxWindow* window = nullptr;
    std::unique_ptr<PenStack> penStack;
    uint8_t outputFlags = colorOutputBit;
    const LineStyleTable* mStyleTable = nullptr;
};

// A window context for previews inside dialog controls: thin lines, colour
// as asked, and the built-in layers -57 (shown) and -56 (as asked) for as
// long as the context exists.
class dialogContext : public windContext
{
public:
    static constexpr int32_t previewLayerA = -56;
    static constexpr int32_t previewLayerB = -57;

    dialogContext(VadreViewBase* view, wxWindow* window, bool colorOutput, bool showLayer56);
    // Over a device with a layer group (no view).
    dialogContext(layerGroup* group, DCHolder holder, bool colorOutput, bool showLayer56);
    ~dialogContext() override;

private:
    void setUp(bool colorOutput, bool showLayer56);

    uint8_t layer56WasShown = 0;
    uint8_t layer57WasShown = 0;
};
