// The dimension defaults that drawing in a view uses.
#pragma once

class DimensionDefaults;
class drawingContext;

// The dimension defaults of the view a context draws in: the plan's
// defaults with the view's flags and values, two display bits forced on.
void getViewDimensionDefaults(drawingContext& ctx, DimensionDefaults& record);
