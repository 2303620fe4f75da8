// The console tool launcher SHIFTDESK: its one application object.  The
// framework's WinMain (framework_main) runs it.
#include "shiftdeskapp.h"

ShiftDeskApp theApp;
