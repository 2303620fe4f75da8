// KOPAPP, the standalone data viewer host: its one application object.  The
// framework's WinMain (framework_main) runs it.
#include "lumappapp.h"

LumappApp theApp;
