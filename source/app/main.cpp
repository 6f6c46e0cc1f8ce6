// Program entry: the application object is defined by the application
// module; this file only hands control to wxWidgets.
#include "app/applicationManager.h"

wxIMPLEMENT_APP(applicationManager);
