// Two list helpers of the model: the foundation library's lists own
// nothing, so the owner of a list of elements deletes them itself.
#ifndef KOPLIST_H
#define KOPLIST_H

#include "kyel.h"

// Deletes every element of list and empties it.
inline void KopDeleteAll(KYLI_List& list)
{
    for (int i = 1; i <= list.Count(); ++i) delete list.Lookup(i);
    list.Purge();
}

// Appends each element of from that list does not hold yet.
inline void KopAppendUnique(KYLI_List& list, const KYLI_List& from)
{
    for (int i = 1; i <= from.Count(); ++i)
        if (!list.Contains(from.Lookup(i))) list.Append(from.Lookup(i));
}

#endif
