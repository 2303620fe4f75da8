// Framework DLL entry point for the modules that link it.
#include <windows.h>
#include "fxinit.h"

// Answers the number of calls so far; the count only serves the tests that
// check that two modules share one framework state.
extern "C" int AfxFrameworkInit(void)
{
    static LONG calls = 0;
    return (int)InterlockedIncrement(&calls);
}
