// The window half of the framework: command targets and message maps,
// windows, threads and the application, dialogs and data exchange,
// controls, menus, drawing, message boxes and the UI test hook.
#ifndef FXWIN_H
#define FXWIN_H

#include "fxcore.h"
#include "fxres.h"
#include "fxwinbase.h"
#include "fxgeom.h"
#include "fxgdi.h"
#include "fxcmd.h"
#include "fxmenu.h"
#include "fxwnd.h"
#include "fxthread.h"
#include "fxdlg.h"
#include "fxctrl.h"
#include "fxmsgbox.h"
#include "fxtesthook.h"

#endif
