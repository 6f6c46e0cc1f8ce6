// Metafile output of a view area: the frame and mapping of an enhanced
// metafile of a size in inches, a device that keeps what a window context
// draws and turns it into metafile records, the scope that turns the
// buffering preferences off while a plan draws into a metafile, and the
// drawing of a device area of a view into a metafile.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "drawing/windContext.h"
#include "platform/Emf.h"

class basePlan;
class VadreView;

// The frame and mapping of a metafile of w x h inches at dpi logical units
// per inch on a reference device of the given pixels and millimetres.
struct MetafileFrame
{
    emf::RectL frame;      // hundredths of a millimetre
    emf::PointL windowExt; // logical units
    emf::PointL viewportExt;
};
// Null for sizes that are not positive and finite, or a reference device
// without a size.
std::unique_ptr<MetafileFrame> createEnhMetaFileFrame(double widthInches, double heightInches, int32_t logicalDpi,
                                                     const emf::PointL& referencePixels,
                                                     const emf::PointL& referenceMillimetres);

// The reference device of metafiles made without a window: 96 dots per
// inch on an A4-sized 794 x 1123 pixel page.
constexpr emf::PointL referenceScreenPixels{794, 1123};
constexpr emf::PointL referenceScreenMillimetres{210, 297};

// A metafile being drawn: a window context draws on holder(); close()
// gives the metafile.
class MetafileDevice
{
public:
    explicit MetafileDevice(const MetafileFrame& frame);
    const windContext::DCHolder& holder() const { return mHolder; }
    // The records of everything drawn so far, ended.
    std::vector<uint8_t> close();

private:
    MetafileFrame mFrame;
    windContext::DCHolder mHolder;
};

// Keeps "Double Buffer 2D" (88), "Double Buffer 3D" (89) and "Use Bitmap
// Draw Cache" (157), sets them off, and puts them back when it ends.
class bufferingPreferencesOff
{
public:
    static constexpr int32_t prefDoubleBuffer2D = 88;
    static constexpr int32_t prefDoubleBuffer3D = 89;
    static constexpr int32_t prefBitmapDrawCache = 157;

    bufferingPreferencesOff();
    ~bufferingPreferencesOff();
    bufferingPreferencesOff(const bufferingPreferencesOff&) = delete;
    bufferingPreferencesOff& operator=(const bufferingPreferencesOff&) = delete;

private:
    bool mSaved2D;
    bool mSaved3D;
    bool mSavedCache;
};

// What the drawing of an area needs from the view, as values.
struct MetafileArea
{
    // The 2D device transform of a plan-kind view.
    devTrans viewTransform;
    // The scene transform of a plain 3D view (a copy). When it is set the
    // area is measured by its scale, it is limited to the area and sized to
    // the output pixels, and the context maps its points unchanged (the
    // scene's projection gives output pixels already).
    std::shared_ptr<genTrans> sceneTransform;
    // The area in the view's device coordinates.
    DoubleRect area;
    // Output size in inches (width) and resolution in dots per inch.
    double sizeInches = 6.0;
    int32_t resolution = 96;
    // Refusal of narrow areas is skipped for special windows.
    bool specialWindow = false;
    // Colour output of the drawing context (off when the view's plan has
    // its "Color Off" option).
    bool colorOutput = true;
    // The view the context draws for (its document's line styles and
    // layers); null draws with the layer group alone.
    VadreViewBase* view = nullptr;
    layerGroup* layers = nullptr;
};

// Whether a transform limited to the area would give a picture: a positive
// height and a width of more than 12 plan units at the transform's scale,
// the width rule being skipped for special windows.
bool metafileAreaGivesPicture(const genTrans& transform, const DoubleRect& area, bool specialWindow);

// The view's option that turns colour off.
constexpr int32_t viewOptionColorOff = 15;
using AreaDrawer = std::function<void(windContext& context, const DoubleRect& clip)>;

// Draws the area into a new metafile: empty for an area of no height or
// one whose width is 12 plan units or less (unless special), or a size or
// resolution that gives no pixels. A plan view (VadreView) of the request
// has the limited transform installed while the drawing runs.
std::vector<uint8_t> renderAreaToMetafile(const MetafileArea& request, const AreaDrawer& draw);

// The copy-image-area tool: the area of the plan shown in the view, sized
// through the metafile dialog. Empty when nothing was made; cancelled is
// set when the user cancelled the dialog.
std::vector<uint8_t> renderViewAreaToMetafile(basePlan* plan, int32_t left, int32_t top, int32_t right,
                                              int32_t bottom, VadreView* view, bool& cancelled);
