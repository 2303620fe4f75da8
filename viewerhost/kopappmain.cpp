// KOPAPP, the standalone data viewer host: its one application object.  The
// framework's WinMain (framework_main) runs it; its opened rows run in the
// data viewer library's threads.
#include "lumappapp.h"
#include "lumappkop.h"

namespace {

class KopAppProgram : public LumappApp
{
public:
    BOOL InitInstance() override
    {
        LumappBindKopViewer();
        return LumappApp::InitInstance();
    }
};

}  // namespace

KopAppProgram theApp;
