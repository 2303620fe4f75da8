// The binding of the host's viewer rows to the data viewer library's thread
// class (QELKOP's KopApp): the program kopapp.exe uses it, and so do the
// tests that run real viewers.
#ifndef LUMAPPKOP_H
#define LUMAPPKOP_H

#include "lumappviewer.h"

// The table of KopApp's class record, setters and close request.
const LumappViewerBinding* LumappKopViewerBinding();

// Makes the table the binding in use; answers the previous one.  The first
// call also makes sure the library has joined this process's framework
// state, so that the viewer's templates and texts are found.
const LumappViewerBinding* LumappBindKopViewer();

#endif
