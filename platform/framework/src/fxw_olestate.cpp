// The application's automation state as the window half needs it: whether
// the user controls the program and whether the program may end when its
// main window goes away.
//
// These definitions are weak: the automation half of the framework keeps
// the real state (object locks, user control) and its own definitions,
// linked into the same DLL, take their place.
#include "fxw_state.h"

static LONG s_bUserCtrl = TRUE;

__attribute__((weak)) BOOL AFXAPI AfxOleGetUserCtrl()
{
    return (BOOL)::InterlockedCompareExchange(&s_bUserCtrl, 0, 0);
}

__attribute__((weak)) void AFXAPI AfxOleSetUserCtrl(BOOL bUserCtrl)
{
    ::InterlockedExchange(&s_bUserCtrl, bUserCtrl ? TRUE : FALSE);
}

__attribute__((weak)) BOOL AFXAPI AfxOleCanExitApp()
{
    return TRUE;
}
