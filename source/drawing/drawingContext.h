// drawingContext: the one 2D drawing interface. Plan objects, CAD objects,
// edit feedback, previews, printouts and exports draw through it in plan
// units; the context maps points through its device transform.
//
// The base keeps the state every implementation shares (pen attributes with
// their by-layer flags, the current layer and a layer stack, the device
// transform, the view, clip bounds, text format, line-weight scaling and a
// lock that freezes the attributes) and gives default bodies for most
// operations. The scopes nested in the class undo what they change when
// they end.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/DoubleRect.h"
#include "geometry/Location.h"
#include "geometry/devTrans.h"
#include "geometry/rgbColor.h"
#include "layers/LayerObject.h"
#include "platform/GdiDevice.h"

class layerGroup;
class lineStyle;
class layerSpec;
class layerSet;
class SimpleTimer;
class VadreViewBase;
class VadreView;
class basePlan;
class imageObj;
class circle;
class BoxInterface;
class cadBlockInst;
class figureSegment;
class EditHandleTarget;

// The edit handle of the edit-feedback context (reference counted).
using EditHandle = std::shared_ptr<EditHandleTarget>;

// The arc record of tessellateArc.
struct ArcRecord
{
    Location centre;
    double unused = 0.0;
    Location start;
    Location end;
};

// One segment of an outline handed to drawFigureList: its points in order
// (two for a straight segment, more for an arc).
struct FigureSegmentPoints
{
    std::vector<Location> points;
};

class drawingContext : public LayerOwner
{
public:
    static constexpr uint16_t byLayer = 0xFFFF;
    static constexpr uint32_t traceLayerStackNotEmpty = 314002587;
    static constexpr uint32_t tracePopEmptyLayerStack = 314002588;
    static constexpr int32_t prefTextFont = 2;
    static constexpr int32_t prefBackgroundColor = 8;
    static constexpr int32_t prefThickLines = 63;
    static constexpr int32_t prefLineEndcapLength = 90;
    static constexpr int32_t prefPrintInColor = 121;
    static constexpr int32_t prefMinimumDisplayLineWeight = 163;
    static constexpr int32_t prefUseXorEditFeedback = 229;
    static constexpr int32_t drawBufferPoints = 48;

    // From a view; without one (null) the context draws for the shared
    // default view.
    explicit drawingContext(VadreViewBase* view);
    // From a layer group, without a view.
    explicit drawingContext(layerGroup* group);
    drawingContext(const drawingContext& other);
    drawingContext& operator=(const drawingContext&) = delete;
    ~drawingContext() override;

    class attributeScope;

    // ---- non-virtual operations -------------------------------------------------------
    VadreViewBase* getView() const { return mViewBase; }
    // The view of the contexts made from no view: one view with an identity
    // device transform, no window and no document, made on first use and
    // destroyed at exit.
    static VadreView& defaultView();
    void setViewPointer(VadreViewBase* view) { mViewBase = view; }
    void attachToView(VadreViewBase* view);
    VadreView* getPlan() const;
    // The plan the context's view shows (null without a view).
    basePlan* getBasePlan() const;

    Location modelToDevice(const Location& p) const { return mTransform.toDevice(p); }
    Location deviceToModel(const Location& p) const { return mTransform.fromDevice(p); }
    double lengthToDevice(double length) const;
    double lengthToModel(double length) const;
    double angleToDevice(double angle) const;
    double angleToDeviceDegrees(double angle) const;
    double getTextAngle() const { return mTextFormat.escapement * 0.1; }
    double getTextAngleRadians() const;

    void setHighlighted(bool on);
    bool isHighlighted() const { return mHighlighted != 0; }
    bool skipsSubSymbols() const { return mSkipsSubSymbols != 0; }
    void setSkipsSubSymbols(bool on) { mSkipsSubSymbols = on ? 1 : 0; }
    bool skipsFills() const { return mSkipsFills != 0; }
    void setSkipsFills(bool on) { mSkipsFills = on ? 1 : 0; }
    bool isLocked() const { return mLocked != 0; }
    void setLocked(bool on) { mLocked = on ? 1 : 0; }

    uint16_t getCurrentLineWeight() const;
    uint16_t getCurrentLineStyle() const;
    rgbColor getBackgroundColor() const;
    rgbColor contrastColor(const rgbColor& colour) const;
    static rgbColor xorColor(const rgbColor& colour);

    int32_t pushLayer(int32_t id);
    int32_t popLayer();
    size_t layerStackDepth() const { return mLayerStack.size(); }

    void setLayerSelectCache(attributeScope* scope);
    attributeScope* getLayerSelectCache() const { return mLayerSelectCache; }
    bool isLayerSelectCacheInScope() const { return mCacheInScope != 0; }
    // Destroys the cache (restoring what it selected) unless it is in scope.
    void dropLayerSelectCache();

    void setThickLines(bool on, double width = 0.0);
    bool getThickLines() const { return mThickLines != 0; }
    void updateLineScale();
    int16_t getPenWidth(uint16_t weight) const;
    double clampFillScale(double value, int32_t patternId, uint32_t flags) const;
    bool isValidFillPattern(int32_t patternId) const;
    const DoubleRect& setClipBounds(const DoubleRect& rect);
    const DoubleRect& getClipBounds() const { return mClipBounds; }
    bool circleMissesRect(const Location& centre, double radius, const DoubleRect& rect) const;
    // Integer device points for at least two points, else null.
    std::unique_ptr<gdi::Point[]> toDevicePoints(const std::vector<Location>& points) const;
    gdi::Point getCurrentPosition() const;
    void setPixel(const Location& point, const rgbColor& colour);
    void fillRectWithSystemColor(const DoubleRect& rect, int32_t sysColorIndex);
    void fillRectWithColor(const DoubleRect& rect, const rgbColor& colour);
    void rotateAbout(const Location& point, double angle);
    int32_t tessellateArc(const ArcRecord& arc, std::vector<Location>* outPoints);
    void drawFigureListXor(const std::vector<FigureSegmentPoints>& outline, const rgbColor& penColour,
                           const rgbColor& fillColour);
    void fillPolygonPointsXor(const std::vector<Location>& points, const rgbColor& penColour,
                              const rgbColor& fillColour);
    imageObj* captureRect(const gdi::Rect& rect);
    // Clips the device segment to the clip bounds and draws what is left
    // on the device (a segment whose ends round to one pixel is one pixel).
    void drawClippedDeviceSegment(const Location& p1, const Location& p2);

    // Line scales and resolutions.
    double getLineScale() const { return mLineScale; }
    void setLineScale(double scale) { mLineScale = scale; }
    double getReferenceResolution() const { return mReferenceResolution; }
    void setReferenceResolution(double dots) { mReferenceResolution = dots; }
    double getDeviceResolutionX() const { return mDeviceResolutionX; }
    double getDeviceResolutionY() const { return mDeviceResolutionY; }
    void setDeviceResolution(double x, double y)
    {
        mDeviceResolutionX = x;
        mDeviceResolutionY = y;
    }
    const devTrans& getDeviceTransform() const { return mTransform; }

    // Output flags.
    bool isPrinting() const { return mPrinting != 0; }
    void setPrinting(bool on) { mPrinting = on ? 1 : 0; }
    bool isPrintLook() const { return mPrintLook != 0; }
    void setPrintLook(bool on) { mPrintLook = on ? 1 : 0; }
    bool isMetafileOutput() const { return mMetafileOutput != 0; }
    void setMetafileOutput(bool on) { mMetafileOutput = on ? 1 : 0; }
    bool projects3D() const { return mProjects3D != 0; }
    void setProjects3D(bool on) { mProjects3D = on ? 1 : 0; }
    bool getPassFlag() const { return mPassFlag != 0; }
    void setPassFlag(bool on) { mPassFlag = on ? 1 : 0; }
    bool getScopedFlag() const { return mScopedFlag != 0; }
    void setScopedFlag(bool on) { mScopedFlag = on ? 1 : 0; }
    void setBackgroundColor(const rgbColor& colour) { mBackground = rgbColor(colour.red, colour.green, colour.blue); }
    bool isColorByLayer() const { return mColorByLayer != 0; }
    bool isStyleByLayer() const { return mStyleByLayer != 0; }
    bool isWeightByLayer() const { return mWeightByLayer != 0; }
    uint16_t getExplicitLineWeight() const { return mLineWeight; }
    uint16_t getExplicitLineStyle() const { return mLineStyle; }
    rgbColor getExplicitColor() const { return mColor; }
    uint16_t getValueA() const { return mValueA; }
    void setValueA(uint16_t value) { mValueA = value; }
    uint16_t getValueB() const { return mValueB; }
    void* getAuxPointer() const { return mAux; }
    void setAuxPointer(void* p) { mAux = p; }
    int32_t getCurrentLayerId() const { return mCurrentLayer; }

    // The highlight pen of the program's drawing settings.
    static rgbColor highlightColor();
    static uint16_t highlightLineStyle();
    static void setHighlightPen(const rgbColor& colour, uint16_t style);

    // ---- text ------------------------------------------------------------------------
    // Draws at a device point with the device's text alignment (the current
    // position when the alignment updates it); width 0 is the natural width.
    void drawTextAt(double x, double y, const std::string& text, double width);
    // Places every character itself so that the text can be fitted to a
    // width; the run goes out as one text with its advances.
    void drawTextRun(gdi::GdiDevice& hdc, double x, double y, const std::string& text, double width);
    // Rubber-band text. The device cannot invert pixels, so the text is drawn
    // once in the colour that contrasts with the background.
    void drawXorText(double x, double y, const std::string& text, double width);
    // The text centred on a device point and lifted by half its height along
    // the perpendicular (dy, -dx) of the direction.
    void drawCenteredText(const Location& direction, const Location& point, const std::string& text);
    // Sets the length of every text element of a (copied) style to the
    // width of its text in pattern units; nothing without a device.
    void measureLineStyleTexts(lineStyle& style);
    // The caption of a thumbnail at the bottom of the rectangle, whose bottom
    // moves up above the caption.
    void drawCaption(const std::string& text, gdi::Rect& rect);
    // The highlight background of text drawn while the context is highlighted.
    static rgbColor highlightBackgroundColor();
    static void setHighlightBackgroundColor(const rgbColor& colour);
    // The text module's printing path: answers true when it drew the text.
    // Without one installed, printed text goes through drawTextRun.
    using PrinterTextPath = std::function<bool(drawingContext&, double, double, const std::string&, double)>;
    static PrinterTextPath setPrinterTextPath(PrinterTextPath path);
    // The face of the "Text Font" preference ("Arial" while no text module
    // has installed its source, or when the preference names none).
    static std::string textFontFace();
    static std::function<std::string()>& textFontFaceSource();

    // ---- LayerOwner ----------------------------------------------------------------
    const layerGroup* getLayerGroup() const override;
    layerGroup* getLayerGroup() override;

    // ---- virtual operations -------------------------------------------------------------
    virtual void beginPass();
    virtual void refreshDeviceResolution();
    virtual void readDeviceResolution();
    virtual bool isRectVisible(const DoubleRect& rect);
    virtual void drawLine(const Location& from, const Location& to) = 0;
    virtual void drawArc(const Location& centre, double radius, const Location& start, const Location& end,
                         bool counterClockwise) = 0;
    virtual void drawCircle(const circle& shape) = 0;
    // A circle (fill kind 0: outline only; 1: filled first with the colour)
    // of radius about centre; weight and flags are handed on to the pen
    // the implementation selects. The base draws a full arc (after filling
    // the 36-gon of the circle for fill kind 1).
    virtual void drawCurve(const Location& centre, double radius, int32_t fillKind, const rgbColor& colour,
                           int32_t weight, int32_t value1, int32_t value2, int32_t flags);
    virtual void drawBoxOutline(const BoxInterface& box) = 0;
    virtual void drawLineSegment(const Location& from, const Location& to);
    virtual void drawText(const Location& position, const std::string& text, int32_t alignment,
                          uint32_t flags) = 0;
    virtual void drawTextXY(double x, double y, const std::string& text, int32_t alignment, uint32_t flags);
    using DeviceDrawer = std::function<void(const std::shared_ptr<gdi::GdiDevice>&, const devTrans&, int32_t)>;
    virtual void drawWithDC(const DeviceDrawer& drawer, int32_t argument) = 0;
    virtual const gdi::LogFont& getTextFormat() const;
    virtual void setTextFormat(const gdi::LogFont& format);
    virtual void drawBlockInstance(const cadBlockInst& instance) = 0;
    virtual void fillArea(const std::vector<Location>& points, int32_t pattern, double scale, double angle,
                          const rgbColor& colour, double offsetX, double offsetY, bool flag);
    virtual void fillPolygonPoints(const std::vector<Location>& points);
    virtual void drawFigureList(const std::vector<FigureSegmentPoints>& outline);
    virtual void fillPolygon(const std::vector<Location>& points);
    virtual bool recordsPrimitives() const;
    virtual bool hasDevice() const = 0;
    virtual bool usesLineWeights() const;
    virtual bool isOverviewContext() const;
    // The context draws for a 3D view (its view is one of the 3D kinds).
    virtual bool is3DContext() const;
    // Extents measured for this context are not widened by draw margins.
    virtual bool wantsTightExtents() const;
    // The line style of an index in the plan-wide table of the view's
    // document (the style at index 0 for an index outside the table; the
    // solid style without a document).
    virtual const lineStyle& getLineStyleAt(uint16_t index) const;
    virtual void setCurrentLayer(const layerSpec* spec, const std::string& name);
    virtual const layerSpec* getCurrentLayerSpec();
    virtual void declareLayer(const layerSpec* layer, uint32_t flags);
    virtual int32_t setROP2(int32_t mode);
    virtual int32_t getROP2() const;
    virtual void setTransparentBk(bool on);
    virtual bool isTransparentBk() const;
    virtual void setLineStyle(uint16_t style);
    virtual void setLineWeight(uint16_t weight);
    virtual void setColor(const rgbColor& colour);
    virtual void setColorByLayer(bool on);
    virtual void setStyleByLayer(bool on);
    virtual void setWeightByLayer(bool on);
    virtual void applyColor(const rgbColor& colour);
    virtual rgbColor getCurrentColor() const;
    virtual void setColorOutput(bool on);
    virtual bool isColorOutput() const;
    virtual void setGrayscale(bool on);
    virtual bool isGrayscale() const;
    virtual void setAttributeName(const std::string& name);
    virtual const std::string& getAttributeName() const;
    virtual void setOptionFlag(bool on);
    virtual bool getOptionFlag() const;
    virtual bool isValid() const;
    virtual void pushPen(uint16_t style, const rgbColor& colour, uint16_t weight, uint32_t flags);
    virtual void reselectPen();
    virtual void popPen();
    // The device the context draws on; null without one.
    virtual gdi::GdiDevice* getHDC() const;
    virtual std::shared_ptr<gdi::GdiDevice> getDCHolder() const;
    virtual void setLayerGroup(layerGroup* group);
    virtual int32_t getCurrentLayer() const;
    virtual void setDeviceTransform(const devTrans& transform);
    virtual double getScale() const;
    virtual double getDisplayScale() const;
    virtual void setModeByte(uint8_t value);
    virtual uint8_t getModeByte() const;
    virtual const EditHandle& getEditHandle() const;
    virtual void setEditHandle(const EditHandle& handle);
    virtual void pushOverrideLayer(int32_t id);
    virtual void popOverrideLayer();
    virtual bool hasOverrideLayer() const;
    virtual void beginPolyline(uint32_t flags);
    virtual void endPolyline();
    virtual bool takePolylineFlag();
    virtual void setPolylineFlag(bool on);
    virtual void beginTextGroup();
    virtual void endTextGroup();

    // ---- GDI selectors ----------------------------------------------------------------------
    class GDISelector
    {
    public:
        GDISelector(drawingContext* context, gdi::Object* object);
        virtual ~GDISelector();
        GDISelector(const GDISelector&) = delete;
        GDISelector& operator=(const GDISelector&) = delete;

    private:
        drawingContext* mContext;
        gdi::Object* mPrevious = nullptr;
    };

    class fontSelector
    {
    public:
        fontSelector(drawingContext* context, const gdi::LogFont& font);
        virtual ~fontSelector();
        fontSelector(const fontSelector&) = delete;
        fontSelector& operator=(const fontSelector&) = delete;

    private:
        GDISelector* mSelector = nullptr;
        drawingContext* mContext;
        gdi::Font* mFont = nullptr;
        gdi::LogFont mPrevious;
    };

    class penSelector
    {
    public:
        penSelector(drawingContext* context, int32_t style, int32_t width, const rgbColor& colour);
        penSelector(drawingContext* context, const gdi::LogPen& pen);
        virtual ~penSelector();
        penSelector(const penSelector&) = delete;
        penSelector& operator=(const penSelector&) = delete;

    private:
        GDISelector* mSelector = nullptr;
        gdi::Pen* mPen = nullptr;
    };

    class nullPenSelector : public penSelector
    {
    public:
        explicit nullPenSelector(drawingContext* context);
    };

    class brushSelector
    {
    public:
        brushSelector(drawingContext* context, const rgbColor& colour);
        virtual ~brushSelector();
        brushSelector(const brushSelector&) = delete;
        brushSelector& operator=(const brushSelector&) = delete;

    private:
        GDISelector* mSelector = nullptr;
        gdi::Brush* mBrush = nullptr;
    };

    class clipRegionSelector
    {
    public:
        clipRegionSelector(drawingContext* context, const std::vector<Location>& points);
        virtual ~clipRegionSelector();
        clipRegionSelector(const clipRegionSelector&) = delete;
        clipRegionSelector& operator=(const clipRegionSelector&) = delete;
        // The device points the region was made from (empty without one).
        const std::vector<gdi::Point>& regionPoints() const { return mRegionPoints; }

    protected:
        // The rectangle form: keeps the bounds, sets them to rect, saves the DC.
        clipRegionSelector(drawingContext* context, const DoubleRect& rect);

        gdi::Region* mRegion = nullptr;
        int32_t mSavedLevel = 0;
        drawingContext* mContext;
        DoubleRect mPreviousBounds;
        std::vector<gdi::Point> mRegionPoints;
    };

    class clipRectSelector : public clipRegionSelector
    {
    public:
        clipRectSelector(drawingContext* context, const DoubleRect& rect);
    };

    // ---- context scopes ------------------------------------------------------------------------
    class attributeScope
    {
    public:
        attributeScope(drawingContext* context, int32_t layerId);
        attributeScope(drawingContext* context, int32_t layerId, uint16_t weight, uint16_t style,
                       const rgbColor& colour);
        attributeScope(drawingContext* context, int32_t layerId, uint16_t weight, uint16_t style,
                       const rgbColor& colour, const std::string& name);
        attributeScope(drawingContext* context, int32_t layerId, const rgbColor& colour);
        ~attributeScope();
        attributeScope(const attributeScope&) = delete;
        attributeScope& operator=(const attributeScope&) = delete;

        rgbColor getCurrentColor() const { return mContext->getCurrentColor(); }
        uint16_t getCurrentLineStyle() const { return mContext->getCurrentLineStyle(); }
        // Nothing was changed (the request was already in force).
        bool isKept() const { return mKept != 0; }

    private:
        void select(drawingContext* context, int32_t layerId, uint16_t weight, uint16_t style,
                    const rgbColor& colour, const std::string* name);

        drawingContext* mContext;
        uint8_t mPenPushed = 0;
        rgbColor mPrevColor;
        uint16_t mPrevWeight = 0;
        uint16_t mPrevStyle = 0;
        std::string mPrevName;
        uint8_t mKept = 0;
    };

    class highlightPenScope
    {
    public:
        highlightPenScope(drawingContext* context, uint16_t style, uint16_t weight, const rgbColor& colour,
                          uint32_t flags);
        highlightPenScope(drawingContext* context, uint32_t flags);
        explicit highlightPenScope(drawingContext* context);
        ~highlightPenScope();
        highlightPenScope(const highlightPenScope&) = delete;
        highlightPenScope& operator=(const highlightPenScope&) = delete;

    private:
        drawingContext* mContext;
        uint8_t mPrevHighlighted = 0;
    };

    class lockScope
    {
    public:
        explicit lockScope(drawingContext* context);
        ~lockScope();
        lockScope(const lockScope&) = delete;
        lockScope& operator=(const lockScope&) = delete;

    private:
        uint8_t mPrevLocked = 0;
        drawingContext* mContext;
    };

    class layerSelectCacheScope
    {
    public:
        explicit layerSelectCacheScope(drawingContext* context);
        ~layerSelectCacheScope();
        layerSelectCacheScope(const layerSelectCacheScope&) = delete;
        layerSelectCacheScope& operator=(const layerSelectCacheScope&) = delete;

    private:
        drawingContext* mContext;
        uint8_t mPrevInScope = 0;
    };

    class transformScope
    {
    public:
        transformScope(drawingContext* context, const devTrans& transform);
        explicit transformScope(drawingContext* context);
        ~transformScope();
        transformScope(const transformScope&) = delete;
        transformScope& operator=(const transformScope&) = delete;

    private:
        drawingContext* mContext;
        devTrans mPrevious;
    };

    class editHandleScope
    {
    public:
        editHandleScope(drawingContext* context, const EditHandle& handle);
        ~editHandleScope();
        editHandleScope(const editHandleScope&) = delete;
        editHandleScope& operator=(const editHandleScope&) = delete;

    private:
        drawingContext* mContext;
        EditHandle mPrevious;
    };

    class viewScope
    {
    public:
        viewScope(drawingContext* context, VadreViewBase* view);
        ~viewScope();
        viewScope(const viewScope&) = delete;
        viewScope& operator=(const viewScope&) = delete;

    private:
        drawingContext* mContext;
        VadreViewBase* mPrevView;
        double mPrevLineScale;
        double mPrevReferenceResolution;
    };

    class polylineScope
    {
    public:
        polylineScope(drawingContext* context, uint32_t flags);
        ~polylineScope();
        polylineScope(const polylineScope&) = delete;
        polylineScope& operator=(const polylineScope&) = delete;

    private:
        drawingContext* mContext;
    };

    class polylineFlagScope
    {
    public:
        explicit polylineFlagScope(drawingContext* context);
        ~polylineFlagScope();
        polylineFlagScope(const polylineFlagScope&) = delete;
        polylineFlagScope& operator=(const polylineFlagScope&) = delete;

    private:
        drawingContext* mContext;
        bool mPrevious;
    };

    class flagScope
    {
    public:
        flagScope(drawingContext* context, bool value);
        ~flagScope();
        flagScope(const flagScope&) = delete;
        flagScope& operator=(const flagScope&) = delete;

    private:
        drawingContext* mContext;
        bool mPrevious;
    };

    // Lets the context's view draw another plan (a reference floor) through
    // the context: the layer group takes the reference layer set, the view
    // shows the given plan with its reference display off, sub-symbols are
    // skipped, fills too unless the document keeps them (option 87), and the
    // lines are combined NOT-XOR unless the output is a print, a recording or
    // the document asks for plain lines (option 86). A device that draws
    // pixels cannot combine NOT-XOR, so while the lines are combined so the
    // device draws muted (the reference shows paler than the plan over it).
    // Everything comes back when the scope ends. Without a plan or a view
    // nothing changes.
    class referencePlanScope
    {
    public:
        static constexpr int32_t referenceLayerSet = 6;
        static constexpr int32_t optionPlainReferenceLines = 86;
        static constexpr int32_t optionReferenceFills = 87;

        referencePlanScope(drawingContext* context, basePlan* plan);
        ~referencePlanScope();
        referencePlanScope(const referencePlanScope&) = delete;
        referencePlanScope& operator=(const referencePlanScope&) = delete;
        bool isActive() const { return mActive != 0; }

    private:
        drawingContext* mContext;
        VadreViewBase* mView = nullptr;
        uint8_t mActive = 0;
        int32_t mPrevROP2 = 0;
        gdi::GdiDevice* mMutedDevice = nullptr;
        bool mPrevMuted = false;
        uint8_t mPrevSkipsSubSymbols = 0;
        bool mPrevViewFlag = false;
        basePlan* mPrevPlan = nullptr;
        layerGroup* mGroup = nullptr;
        std::string mPrevGroupName;
    };

    // A scope that opens a pen of the given attributes on the context and
    // pops it when it ends.
    class penScope
    {
    public:
        penScope(drawingContext* context, uint16_t style, const rgbColor& colour, uint16_t weight,
                 uint32_t flags = 0);
        ~penScope();
        penScope(const penScope&) = delete;
        penScope& operator=(const penScope&) = delete;

    private:
        drawingContext* mContext;
    };

protected:
    // The internal-error trace of this context's checks.
    static void internalErrorTrace(uint32_t value, int32_t line);

    layerGroup* layGroup = nullptr;
    std::deque<int32_t> mLayerStack;
    uint8_t mHighlighted = 0;
    uint8_t mSkipsSubSymbols = 0;
    uint8_t mSkipsFills = 0;
    rgbColor mBackground{255, 255, 255};
    rgbColor mColor;
    uint16_t mLineWeight = 1;
    uint16_t mLineStyle = 0;
    std::string mAttributeName;
    uint8_t mModeByte = 0;
    uint8_t mLocked = 0;
    uint8_t mTransparentBk = 0;
    uint8_t mProjects3D = 1;
    devTrans mTransform;
    VadreViewBase* mViewBase = nullptr;
    attributeScope* mLayerSelectCache = nullptr;
    uint8_t mCacheInScope = 0;
    uint8_t mPrinting = 0;
    uint8_t mThickLines = 1;
    uint8_t mPassFlag = 1;
    uint8_t mPrintLook = 0;
    uint8_t mMetafileOutput = 0;
    double mLineScale = 1.0;
    double mEffectiveLineScale = 1.0;
    double mReferenceResolution = 96.0;
    void* mAux = nullptr;
    gdi::LogFont mTextFormat;
    uint16_t mValueA = 0;
    uint16_t mValueB = 1;
    uint8_t mConstructed = 1;
    uint8_t mColorByLayer = 0;
    uint8_t mStyleByLayer = 0;
    uint8_t mWeightByLayer = 0;
    uint8_t mScopedFlag = 0;
    int32_t mCurrentLayer = 0;
    std::unique_ptr<SimpleTimer> mDrawTimer;
    double mDeviceResolutionX = 96.0;
    double mDeviceResolutionY = 96.0;
    DoubleRect mClipBounds;
    uint8_t mWindowByte = 0;

private:
    void initialiseBounds();
    // The layer entry of an id in the context's layer group (null without one).
    const layerSpec* specOf(int32_t id) const;
};
