#include "drawing/MetafileOutput.h"

#include "dialogs/metaDlg.h"
#include "document/basePlan.h"
#include "printing/sheetSetup.h"
#include "views/VadreView.h"

#include <cmath>
#include <optional>

#include <uemf.h>

#include <wx/app.h>
#include <wx/window.h>

#include "app/PrefMgr.h"
#include "geometry/devTrans3.h"
#include "geometry/ArtUtil.h"
#include "utility/WaitCursorManager.h"

std::unique_ptr<MetafileFrame> createEnhMetaFileFrame(double w, double h, int32_t dpi,
                                                     const emf::PointL& refPixels, const emf::PointL& refMm)
{
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h) || dpi <= 0 || w > 1000.0 ||
        h > 1000.0 || refMm.x <= 0 || refMm.y <= 0 || refPixels.x <= 0 || refPixels.y <= 0)
        return nullptr;
    auto f = std::make_unique<MetafileFrame>();
    f->frame = emf::RectL{0, 0, static_cast<int32_t>(std::ceil(w * 2540.0)), static_cast<int32_t>(std::ceil(h * 2540.0))};
    f->windowExt = emf::PointL{static_cast<int32_t>(std::ceil(w * dpi)), static_cast<int32_t>(std::ceil(h * dpi))};
    f->viewportExt = emf::PointL{static_cast<int32_t>(std::ceil(w * 25.4 * refPixels.x / refMm.x)),
                                 static_cast<int32_t>(std::ceil(h * 25.4 * refPixels.y / refMm.y))};
    return f;
}

MetafileDevice::MetafileDevice(const MetafileFrame& frame)
    : mFrame(frame), mHolder(windContext::makeBookkeepingHolder())
{
}

std::vector<uint8_t> MetafileDevice::close()
{
    const emf::RectL bounds{0, 0, std::max(0, mFrame.windowExt.x - 1), std::max(0, mFrame.windowExt.y - 1)};
    emf::Writer out(mFrame.frame, bounds, referenceScreenPixels, referenceScreenMillimetres);
    out.setMapMode(U_MM_ANISOTROPIC);
    out.setWindowExt(mFrame.windowExt.x, mFrame.windowExt.y);
    out.setWindowOrg(0, 0);
    out.setViewportExt(mFrame.viewportExt.x, mFrame.viewportExt.y);
    out.setBkMode(U_TRANSPARENT);

    // Pens and brushes are made when they change; the previous one goes.
    uint32_t pen = 0;
    gdi::LogPen penNow{-1, -1, 0};
    uint32_t brush = 0;
    int64_t brushNow = -2; // -1: null brush
    auto usePen = [&](const gdi::LogPen& p) {
        if (p.style == penNow.style && p.width == penNow.width && p.color == penNow.color)
            return;
        const uint32_t made = p.style == gdi::psNull ? 0 : out.createPen(U_PS_SOLID, p.width, p.color);
        out.selectObject(made != 0 ? made : U_NULL_PEN);
        if (pen != 0)
            out.deleteObject(pen);
        pen = made;
        penNow = p;
    };
    auto useBrush = [&](bool filled, gdi::ColorRef colour) {
        const int64_t wanted = filled ? static_cast<int64_t>(colour) : -1;
        if (wanted == brushNow)
            return;
        const uint32_t made = filled ? out.createBrush(U_BS_SOLID, colour) : 0;
        out.selectObject(made != 0 ? made : U_NULL_BRUSH);
        if (brush != 0)
            out.deleteObject(brush);
        brush = made;
        brushNow = wanted;
    };

    for (const gdi::LoggedPrimitive& p : mHolder->log()) {
        using Kind = gdi::LoggedPrimitive::Kind;
        switch (p.kind) {
        case Kind::line:
            if (p.points.size() >= 2) {
                usePen(p.pen);
                out.moveTo(p.points.front().x, p.points.front().y);
                for (size_t i = 1; i < p.points.size(); ++i)
                    out.lineTo(p.points[i].x, p.points[i].y);
            }
            break;
        case Kind::pixel:
            if (!p.points.empty())
                out.setPixel(p.points[0].x, p.points[0].y, p.fill);
            break;
        case Kind::polygon: {
            usePen(p.pen);
            useBrush(p.filled, p.fill);
            std::vector<emf::PointL> pts;
            pts.reserve(p.points.size());
            for (const gdi::Point& q : p.points)
                pts.push_back(emf::PointL{q.x, q.y});
            out.polygon(pts);
            break;
        }
        case Kind::fillRect:
            if (p.points.size() >= 2) {
                usePen(gdi::LogPen{gdi::psNull, 0, 0});
                useBrush(true, p.fill);
                const gdi::Point a = p.points[0];
                const gdi::Point b = p.points[1];
                out.polygon({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}});
            }
            break;
        case Kind::text:
            if (!p.points.empty()) {
                out.setTextColor(p.fill);
                out.textOut(p.points[0].x, p.points[0].y, p.text);
            }
            break;
        }
    }
    out.selectObject(U_NULL_PEN);
    out.selectObject(U_NULL_BRUSH);
    if (pen != 0)
        out.deleteObject(pen);
    if (brush != 0)
        out.deleteObject(brush);
    return out.finish();
}

bufferingPreferencesOff::bufferingPreferencesOff()
    : mSaved2D(PrefMgr::getBoolPref(prefDoubleBuffer2D) != 0),
      mSaved3D(PrefMgr::getBoolPref(prefDoubleBuffer3D) != 0),
      mSavedCache(PrefMgr::getBoolPref(prefBitmapDrawCache) != 0)
{
    PrefMgr::setBoolPref(prefDoubleBuffer2D, false);
    PrefMgr::setBoolPref(prefDoubleBuffer3D, false);
    PrefMgr::setBoolPref(prefBitmapDrawCache, false);
}

bufferingPreferencesOff::~bufferingPreferencesOff()
{
    PrefMgr::setBoolPref(prefDoubleBuffer2D, mSaved2D);
    PrefMgr::setBoolPref(prefDoubleBuffer3D, mSaved3D);
    PrefMgr::setBoolPref(prefBitmapDrawCache, mSavedCache);
}

bool metafileAreaGivesPicture(const genTrans& transform, const DoubleRect& a, bool specialWindow)
{
    const double width = a.right - a.left;
    const double height = a.bottom - a.top;
    if (!(height > 0.0) || !std::isfinite(width) || !std::isfinite(height))
        return false;
    const double absScale = transform.getAbsScale();
    return specialWindow || (absScale > 0.0 && width / absScale > 12.0);
}

std::vector<uint8_t> renderAreaToMetafile(const MetafileArea& request, const AreaDrawer& draw)
{
    const DoubleRect& a = request.area;
    const genTrans& measured = request.sceneTransform ? static_cast<const genTrans&>(*request.sceneTransform)
                                                      : static_cast<const genTrans&>(request.viewTransform);
    if (!metafileAreaGivesPicture(measured, a, request.specialWindow))
        return {};
    const double width = a.right - a.left;
    const double height = a.bottom - a.top;
    if (!(width > 0.0) || request.resolution <= 0 || !(request.sizeInches > 0.0) || request.sizeInches > 1000.0)
        return {};
    const double ratio = height / width;
    const int32_t px = ArtUtil::roundToInt(request.resolution * request.sizeInches);
    const int32_t py = ArtUtil::roundToInt(px * ratio);
    if (px <= 0 || py <= 0 || px > 1000000 || py > 1000000)
        return {};

    // The drawing may take long and answers no events; the wait cursor stays
    // off until it ends, and its earlier state comes back then.
    ScopedWaitCursorOff waitCursorOff;
    auto frame = createEnhMetaFileFrame(request.sizeInches, request.sizeInches * ratio, 96, referenceScreenPixels,
                                        referenceScreenMillimetres);
    if (!frame)
        return {};
    // One logical unit of the metafile per output pixel.
    frame->windowExt = emf::PointL{px, py};

    devTrans t;
    if (request.sceneTransform) {
        // The scene projects straight to output pixels.
        request.sceneTransform->setWindow(a);
        request.sceneTransform->setDeviceSize(px, py);
    } else {
        // The view's transform limited to the area (which then starts at the
        // origin) and sized so that its width fills the output pixels.
        t = request.viewTransform;
        t.setWindow(a);
        t.setDeviceSize(px, py);
    }
    // A plan view draws through the limited transform while the plan draws
    // into the metafile (a selection converter: the document's saved plan
    // transform stays as it is); its own comes back afterwards.
    std::optional<selectConv2D> installed;
    if (!request.sceneTransform) {
        if (auto* planView = dynamic_cast<VadreView*>(request.view))
            installed.emplace(planView, t);
    }

    MetafileDevice device(*frame);
    const int32_t previousResolution = windContext::getMetafileResolution();
    windContext::setMetafileResolution(request.resolution);
    {
        bufferingPreferencesOff buffering;
        std::unique_ptr<windContext> made = request.view != nullptr
                                                ? std::make_unique<windContext>(request.view, device.holder())
                                                : std::make_unique<windContext>(request.layers, device.holder());
        windContext& context = *made;
        if (request.view != nullptr && context.getLayerGroup() == nullptr)
            context.setLayerGroup(request.layers);
        context.setDeviceTransform(t);
        context.setMetafileOutput(true);
        context.setColorOutput(request.colorOutput);
        context.refreshDeviceResolution();
        const DoubleRect clip(0, 0, px, py);
        context.setClipBounds(clip);
        if (draw)
            draw(context, clip);
    }
    windContext::setMetafileResolution(previousResolution);
    return device.close();
}

std::vector<uint8_t> renderViewAreaToMetafile(basePlan* plan, int32_t left, int32_t top, int32_t right,
                                              int32_t bottom, VadreView* view, bool& cancelled)
{
    cancelled = false;
    if (plan == nullptr || view == nullptr)
        return {};
    const int32_t type = view->getType();
    const bool planKind = type == 1 || type == 2;
    if (!planKind && !view->isPlain3DView())
        return {};
    MetafileArea request;
    // The scene transform as it was, put back when the drawing ends.
    std::shared_ptr<genTrans> keptScene;
    if (planKind) {
        request.viewTransform = view->getDevTrans();
    } else {
        const devTrans3& scene = view->getSceneTrans();
        request.sceneTransform.reset(scene.copy());
        keptScene.reset(scene.copy());
    }
    request.area = DoubleRect(std::min(left, right), std::min(top, bottom), std::max(left, right),
                              std::max(top, bottom));
    request.specialWindow = view->isSpecialWindow();
    request.colorOutput = !view->planHasFlag(viewOptionColorOff);
    request.view = view;
    request.layers = view->getLayerGroup();
    // Areas that cannot give a picture are refused before the dialog.
    if (!metafileAreaGivesPicture(keptScene ? static_cast<const genTrans&>(*keptScene)
                                            : static_cast<const genTrans&>(request.viewTransform),
                                  request.area, request.specialWindow))
        return {};

    const double dots = plan->getSheetSetup().getDotScale().getDotsPerUnit();
    int32_t resolution = ArtUtil::roundToInt(dots);
    windContext::setMetafileResolution(resolution);
    double size = 6.0;
    int32_t option = 1;
    double ratio = (request.area.bottom - request.area.top) / (request.area.right - request.area.left);
    metaDlg dialog(view, size, ratio, option, resolution);
    if (!dialog.runModal()) {
        cancelled = true;
        return {};
    }
    request.sizeInches = size;
    request.resolution = resolution;
    // The main window and its toolbars (its children) paint what they owe
    // before the plan draws.
    if (wxTheApp != nullptr) {
        if (wxWindow* top = wxTheApp->GetTopWindow())
            top->Update();
    }
    if (keptScene) {
        // The scene draws through the limited transform; its own comes back
        // afterwards, also when the drawing fails.
        struct SceneRestore
        {
            VadreView* view;
            const genTrans& kept;
            ~SceneRestore() { view->setConversion(kept); }
        };
        return renderAreaToMetafile(request, [plan, option, view, &request, &keptScene](windContext& context,
                                                                                      const DoubleRect& clip) {
            SceneRestore restore{view, *keptScene};
            view->setConversion(*request.sceneTransform);
            context.setValueA(static_cast<uint16_t>(option));
            plan->drawPlan(context, clip);
        });
    }
    return renderAreaToMetafile(request, [plan, option](windContext& context, const DoubleRect& clip) {
        context.setValueA(static_cast<uint16_t>(option));
        plan->drawPlan(context, clip);
    });
}
