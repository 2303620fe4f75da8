// What the pre-processing windows' tests share with their test program.
#ifndef KOPPPUITEST_H
#define KOPPPUITEST_H

#include "framework.h"

#include <utility>
#include <vector>

// (data, command) of every help request the dialogs posted to the host,
// in order.
std::vector<std::pair<DWORD_PTR, UINT>>& KopPostedHelp();

#endif
