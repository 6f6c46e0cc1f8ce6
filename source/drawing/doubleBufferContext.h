// doubleBufferContext: a memory context over an area of a target context
// whose contents are copied onto the target when the context ends, so a
// view is redrawn without flicker.
#pragma once

#include "drawing/MemoryContext.h"

// Whether a 32-bit buffer of width x height fits the memory the system
// has; when it does not the user is asked and the answer OK means yes.
bool hasMemoryForBuffer(int32_t width, int32_t height);

class doubleBufferContext : public MemoryContext
{
public:
    static constexpr int32_t msgLowMemoryForBuffer = 272031903;

    // Buffers when preferenceIndex is -1 or that flag preference is on, and
    // the memory is there.
    doubleBufferContext(const windContext& target, const gdi::Rect& rect, int32_t preferenceIndex,
                        bool copyBackground);
    doubleBufferContext(const windContext& target, const gdi::Rect& rect, bool tryBuffer, bool copyBackground);
    ~doubleBufferContext() override;

private:
    static bool useBuffer(const gdi::Rect& rect, bool wanted);
};
