// The document window that shows one floor of a plan document.
//
// The window takes the view's floor, its document and the document's saved
// floor-plan conversion; its title follows the document's name and it
// saves the document automatically while it is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "views/basePlanWindow.h"

class Document;
class devTrans;
class plan;

class FloorPlanWindow : public basePlanWindow
{
public:
    FloorPlanWindow(plan* floor, std::shared_ptr<Document> document, const devTrans* conversion);
    ~FloorPlanWindow() override;

    // Floor-plan view, title and auto-save once the native window exists.
    void afterCreate() override;
    void onTimer(int id) override;
    // The floor's objects, each drawn by itself. An object whose drawing is
    // not in this version is left out and counted.
    void draw(drawingContext& context, const WinRect& updateRect) override;

    // Objects left out by the last draw.
    int skippedObjects() const { return mSkippedObjects; }
    // Objects drawn by the last draw.
    int drawnObjects() const { return mDrawnObjects; }

private:
    int mSkippedObjects = 0;
    int mDrawnObjects = 0;
};
