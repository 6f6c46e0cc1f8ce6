#include "editing/EditInfo.h"

#include "editing/Edit.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"

namespace
{
constexpr const char* kSourceName = "source/editInfo";
}

EditInfo::EditInfo() : mEntries(1) {}

int EditInfo::topIndex(int line) const
{
    const int index = static_cast<int>(mEntries.size()) - 1;
    if (index < 0)
        MessagingSystem::instance().reportAssertion(kSourceName, line, -1, "index >= 0");
    return index;
}

Edit* EditInfo::getCurrentEdit() const
{
    const int index = topIndex(146);
    return index >= 0 ? mEntries[static_cast<size_t>(index)].edit : nullptr;
}

void EditInfo::setCurrentEdit(Edit* edit)
{
    const int index = topIndex(156);
    if (index >= 0)
        mEntries[static_cast<size_t>(index)].edit = edit;
}

void EditInfo::clearCurrentEdit()
{
    const int index = topIndex(163);
    if (index >= 0)
        mEntries[static_cast<size_t>(index)].edit = nullptr;
}

Edit* EditInfo::getEMove() const
{
    const int index = topIndex(171);
    return index >= 0 ? mEntries[static_cast<size_t>(index)].moveEdit : nullptr;
}

void EditInfo::setEMove(Edit* edit, bool toggleHandles)
{
    const int index = topIndex(192);
    if (index < 0)
        return;
    EditInfoEntry& entry = mEntries[static_cast<size_t>(index)];
    if (edit != nullptr) {
        if (toggleHandles)
            edit->hideHandles();
        edit->captureMouse();
    } else if (toggleHandles && entry.moveEdit != nullptr) {
        entry.moveEdit->showHandles();
    }
    entry.moveEdit = edit;
}

int32_t EditInfo::getTopMode() const
{
    const int index = topIndex(199);
    return index >= 0 ? mEntries[static_cast<size_t>(index)].mode : -1;
}

EditInfoEntry* EditInfo::setTopMode(int32_t mode)
{
    const int index = topIndex(206);
    if (index < 0)
        return nullptr;
    EditInfoEntry& entry = mEntries[static_cast<size_t>(index)];
    if (entry.mode != mode)
        entry.mode = mode;
    return &entry;
}

Edit* EditInfo::getActiveEdit() const
{
    if (mEntries.empty())
        return nullptr;
    const EditInfoEntry& top = mEntries.back();
    return top.edit != nullptr ? top.edit : top.moveEdit;
}

bool EditInfo::startTool(basePlanWindow&, int32_t, int32_t) { QV_NOT_BUILT("EditInfo::startTool"); }

bool EditInfo::endFinishedEdit(basePlanWindow&) { QV_NOT_BUILT("EditInfo::endFinishedEdit"); }

bool EditInfo::popTransientEdit(basePlanWindow&) { QV_NOT_BUILT("EditInfo::popTransientEdit"); }
