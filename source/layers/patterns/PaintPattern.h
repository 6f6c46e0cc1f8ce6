// Pattern previews drawn outside the ordinary 2D fills (dialogs and
// material swatches).
#pragma once

class drawingContext;
class matDesc;
struct DoubleRect;

// Draws the material's surface pattern into the device rectangle (" No
// Material" for none).
void paintPatternPreview(drawingContext& ctx, const DoubleRect& rect, const matDesc* material);
