// The launcher's test program: its application object is the launcher's
// own, run case by case in the test's process, and put back to its
// starting state after each run.
#ifndef SHIFTDESKTESTAPP_H
#define SHIFTDESKTESTAPP_H

#include "qelgtest.h"

#include "shiftdeskapp.h"

#include <string>

class ShiftDeskTestApp : public ShiftDeskApp
{
public:
    // One run of the launcher with the arguments commandLine, as the
    // framework's WinMain runs it (InitInstance, then the main window's
    // end and ExitInstance); its exit code.  The state of the run is gone
    // afterwards (templates, frames, class factory), so the next run starts
    // as a new process would, except for OLE and the registry.
    int Run(const std::string& commandLine);
};

ShiftDeskTestApp& TestApp();

#endif
