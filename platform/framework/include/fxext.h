// The framework's second window half: documents and views, frames and
// control bars, splitters, property sheets and wizards, and extension
// libraries.
#ifndef FXEXT_H
#define FXEXT_H

#include "fxwin.h"
#include "fxdoc.h"
#include "fxview.h"
#include "fxframe.h"
#include "fxmdi.h"
#include "fxbars.h"
#include "fxsplit.h"
#include "fxsheet.h"
#include "fxextdll.h"

#endif
