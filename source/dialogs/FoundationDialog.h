// The foundation dialog: edits the foundation defaults modally.
#pragma once

class VadreView;
class lobject;

// True when the user confirmed the dialog.
bool runFoundationDialog(VadreView* view, lobject* foundationDefaults);
