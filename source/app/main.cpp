// Program entry: the application object is defined by the application
// module; this file only hands control to wxWidgets.
#include "app/QuorvaneApp.h"

wxIMPLEMENT_APP(QuorvaneApp);
