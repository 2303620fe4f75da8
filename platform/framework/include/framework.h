// The framework: one include for the system's code.
#ifndef FRAMEWORK_H
#define FRAMEWORK_H

#include "fxinit.h"
#if __has_include("fxcore.h")
#include "fxcore.h"
#endif
#if __has_include("fxwin.h")
#include "fxwin.h"
#endif
#if __has_include("fxext.h")
#include "fxext.h"
#endif
#if __has_include("fxole.h")
#include "fxole.h"
#endif
#if __has_include("fxocc.h")
#include "fxocc.h"
#endif

#endif
