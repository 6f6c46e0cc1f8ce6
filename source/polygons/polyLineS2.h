// polyLineS2: the closed polyline with heights used for room and cabinet
// outlines. Only what other modules already need is declared here.
#pragma once

#include "geometry/Connect.h"

class polyLineS2
{
public:
    virtual ~polyLineS2();

    // A new closed outline of Line segments made from the lines (each with
    // its segment and tag, and a room-line record when the line asks for
    // one); its box is computed and it owns its segments.
    static polyLineS2* makeClosedOutline(const JoinedOutline& lines);
};
