// The core of the framework: everything that needs no window.  Objects and
// run-time classes, diagnostics, module state, strings, containers, time,
// files, archives and exceptions.
#ifndef FXCORE_H
#define FXCORE_H

#include "fxdebug.h"
#include "fxobject.h"
#include "fxmodule.h"
#include "fxstring.h"
#include "fxexcept.h"
#include "fxcoll.h"
#include "fxtime.h"
#include "fxfile.h"
#include "fxarchive.h"

#endif
