#include "views/FloorPlanWindow.h"

#include "document/Document.h"
#include "document/plan.h"
#include "drawing/drawingContext.h"
#include "error/MessageLog.h"
#include "error/NotBuilt.h"
#include "geometry/devTrans.h"
#include "views/VadreView.h"

FloorPlanWindow::FloorPlanWindow(plan* floor, std::shared_ptr<Document> document, const devTrans* conversion)
    : basePlanWindow(floor, std::move(document), conversion, 0)
{
}

FloorPlanWindow::~FloorPlanWindow() = default;

void FloorPlanWindow::afterCreate()
{
    VadreView& view = getView();
    view.setType(vwPLAN);
    view.updateTitle();
    view.startAutosaveTimer();
}

void FloorPlanWindow::onTimer(int id) { getView().onTimer(id); }

void FloorPlanWindow::draw(drawingContext& context, const WinRect&)
{
    mSkippedObjects = 0;
    mDrawnObjects = 0;
    VadreView& view = getView();
    Document* document = view.getDocPtr();
    plan* floor = view.getPlanPtr();
    if (document == nullptr || floor == nullptr)
        return;
    try {
        document->forEachObjectOfFloor(*floor, [&](lobject& object) {
            try {
                object.draw(context);
                ++mDrawnObjects;
            } catch (const NotBuiltError&) {
                ++mSkippedObjects;
            }
        });
    } catch (const NotBuiltError& e) {
        // The floor holds objects whose kind this version cannot walk yet.
        ++mSkippedObjects;
        MessageLog::instance().append(std::string("Floor plan drawn in part: ") + e.what() + "\n");
    }
}
