#include "drawing/doubleBufferContext.h"

#include <algorithm>
#include <cstdlib>

#include <sys/sysinfo.h>

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "app/PrefMgr.h"
#include "error/MessagingSystem.h"

bool hasMemoryForBuffer(int32_t width, int32_t height)
{
    if (width <= 0)
        return true;
    struct sysinfo info{};
    uint64_t budget = 0;
    if (sysinfo(&info) == 0) {
        const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
        const uint64_t available = (static_cast<uint64_t>(info.freeram) + info.bufferram + info.freeswap) * unit;
        const uint64_t physical = static_cast<uint64_t>(info.totalram) * unit;
        budget = std::min(available, physical);
    }
    const uint64_t rows = budget / 4 / static_cast<uint64_t>(width);
    if (height < 0 || rows >= static_cast<uint64_t>(height))
        return true;
    return MessagingSystem::instance().askCode(__FILE__, __LINE__, questionKind,
                                               doubleBufferContext::msgLowMemoryForBuffer,
                                               okCancelButtons) == answerOK;
}

bool doubleBufferContext::useBuffer(const gdi::Rect& rect, bool wanted)
{
    if (!wanted)
        return false;
    const int64_t w = static_cast<int64_t>(rect.right) - rect.left;
    const int64_t h = std::llabs(static_cast<int64_t>(rect.bottom) - rect.top);
    if (w > maxSide || h > maxSide)
        return false;
    return hasMemoryForBuffer(static_cast<int32_t>(w), static_cast<int32_t>(h));
}

doubleBufferContext::doubleBufferContext(const windContext& target, const gdi::Rect& rect, int32_t preferenceIndex,
                                         bool copyBackground)
    : MemoryContext(target, rect,
                    useBuffer(rect, preferenceIndex == -1 || PrefMgr::getBoolPref(preferenceIndex) != 0),
                    copyBackground)
{
}

doubleBufferContext::doubleBufferContext(const windContext& target, const gdi::Rect& rect, bool tryBuffer,
                                         bool copyBackground)
    : MemoryContext(target, rect, useBuffer(rect, tryBuffer), copyBackground)
{
}

doubleBufferContext::~doubleBufferContext()
{
    if (isValid() && targetDC) {
        if (wxDC* target = targetDC->getWxDC()) {
            // Logical units on both sides: the memory device's origin puts
            // the area's corner at the bitmap's.
            target->Blit(area.left, area.top, width(), height(), memoryWxDC, area.left, area.top);
        }
    }
}
