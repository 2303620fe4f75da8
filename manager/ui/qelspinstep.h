// SpinDeltaStep: one step of an up-down control applied to the number its
// buddy edit shows (the wizard's schedule page, the preferences, format
// and advanced formatting dialogs).
#ifndef QELSPINSTEP_H
#define QELSPINSTEP_H

#include <windows.h>
#include <commctrl.h>

// Reads the buddy's number (text that is no number counts as 0), subtracts
// nStep for a positive delta and adds it for a negative one (the up arrow
// of an up-down with the default range raises the value), keeps the
// result at 0 or above and writes it back with "%d".
void SpinDeltaStep(HWND hBuddy, const NMUPDOWN* pNotify, int nStep);

#endif
