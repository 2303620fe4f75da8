// kyfc: the foundation-class library of the data viewer and its host.  One
// Winelib DLL (kyfc.dll) so that every module of a process shares its state:
// the lock, the worker-thread table, the per-thread connections and message
// stacks.  A module calls KyfcInit once before its first use.
#ifndef KYFC_H
#define KYFC_H

#include "kydb.h"
#include "kyel.h"
#include "kyex.h"
#include "kysm.h"
#include "kyst.h"
#include "kyut.h"
#include "kyva.h"
#include "kywr.h"

#endif
