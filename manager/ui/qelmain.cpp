// The trace manager program: its one application object.  The framework's
// WinMain (framework_main) runs it.
#include "qelapp.h"

QELApp theApp;
