/*
 * Turns one up-down notification into a read, change and write of the buddy's text, so the edit
 * itself holds the only value.
 */
#include "qelspinstep.h"

#include <cstdio>
#include <cstdlib>

void SpinDeltaStep(HWND hBuddy, const NMUPDOWN* pNotify, int nStep)
{
    char szText[64] = "";
    ::GetWindowTextA(hBuddy, szText, sizeof szText);
    long nValue = std::strtol(szText, nullptr, 10);
    if (pNotify->iDelta > 0)
        nValue -= nStep;
    else if (pNotify->iDelta < 0)
        nValue += nStep;
    // Text 3 with nStep 5 and a positive delta gives -2, written back as 0.
    if (nValue < 0)
        nValue = 0;
    std::snprintf(szText, sizeof szText, "%d", static_cast<int>(nValue));
    ::SetWindowTextA(hBuddy, szText);
}
