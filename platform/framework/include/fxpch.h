// Precompiled header of the framework DLL: the Win32 headers and the
// standard headers its sources use.  Wine's headers are large; compiling
// them once per target keeps the build fast.
#ifndef FXPCH_H
#define FXPCH_H

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <ole2.h>
#include <oleauto.h>

#include <ctype.h>
#include <limits.h>
#include <locale.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <atomic>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#endif
