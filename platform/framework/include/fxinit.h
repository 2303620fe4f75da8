// Framework module start: every module that uses the framework DLL calls
// AfxFrameworkInit once (the Wine loader then loads the DLL as a Win32
// module and fixes its imports; see cmake/QelHelpers.cmake).
#ifndef FXINIT_H
#define FXINIT_H

extern "C" int AfxFrameworkInit(void);

#endif
