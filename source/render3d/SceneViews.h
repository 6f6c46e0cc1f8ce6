// What the document asks of the windows that show a 3D scene, a CAD sheet
// or a materials list when its floors change or it is read again.
#pragma once

#include <cstdint>

#include "document/Document.h"

class VadreView;

namespace SceneViews
{
// The scene of the 3D view shows every floor.
bool showsAllFloors(VadreView& view);
// Attaches the scene's floors again, moves the camera to the scene's floor
// and answers it.
int16_t attachFloors(VadreView& view);
// A view whose document is a sub-document takes the floor; the view
// document is brought up to date and the window's timer 400 started.
void moveToFloor(VadreView& view, int16_t floor);
// Fills the state of a 3D, CAD or materials-list view and detaches the
// view; false when nothing needs keeping.
bool saveState(VadreView& view, Document::ViewState& state);
// Gives the view back what the state kept.
void rebind(VadreView& view, Document& document, const Document::ViewState& state);
} // namespace SceneViews
