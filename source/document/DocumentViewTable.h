// The document's view table over the program's ten views: the main frame
// installs one at start-up (Document::setViewTable) so that the document's
// view operations reach the open windows.
#pragma once

#include <array>
#include <cstdint>

#include "document/Document.h"

class VadreViewTable : public Document::ViewTable
{
public:
    VadreViewTable();

    VadreView* view(int slot) override;
    bool isWindowValid(int slot) override;
    Document* documentOf(int slot) override;
    const void* planOf(int slot) override;
    int viewType(int slot) override;
    bool hasWindow(int slot) override;
    bool isPlanWindow(int slot) override;
    void refreshPlanWindow(int slot) override;
    void refreshActivePlanWindow() override;
    void resetAfterRebuild(int slot, bool clearSpatialIndex) override;
    void invalidate(int slot) override;
    bool requestClose(int slot) override;
    Edit* currentEdit(int slot) override;
    Edit* moveEdit(int slot) override;
    int16_t planNumber(int slot) override;
    void setFloor(int slot, int16_t floor) override;
    bool showsScene(int slot) override;
    bool sceneShowsAllFloors(int slot) override;
    int16_t attachSceneFloors(int slot) override;
    int16_t referenceFloor(int slot) override;
    void detachPlan(int slot) override;
    void attachFloor(int slot, int16_t floor, int16_t referenceFloor) override;
    bool saveOtherViewState(int slot, Document::ViewState& state) override;
    void rebindOtherView(Document& document, const Document::ViewState& state) override;
    int16_t previousFloor(int slot) override;
    void setPreviousFloor(int slot, int16_t floor) override;
    void moveSceneToFloor(int slot, int16_t floor) override;
    void markView(int slot) override;
    void showFloorChange(int slot) override;
    void redrawObject(int slot, lobject* object, int32_t mode) override;
    bool is3DView(int slot) override;
    void sendCommand(int slot, int32_t command) override;

private:
    // The floor each view showed before its last change of floor, with the
    // document it belonged to (a view that takes another document starts
    // without one).
    struct PreviousFloor
    {
        const Document* document = nullptr;
        int16_t floor = -1;
    };
    std::array<PreviousFloor, kSlotCount> mPrevious{};
};
