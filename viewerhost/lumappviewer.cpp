/*
 * Holds the viewer binding in use as a bare pointer, so a table must outlive its use.
 */
#include "lumappviewer.h"

namespace {
const LumappViewerBinding* g_pBinding = nullptr;
}

const LumappViewerBinding* LumappGetViewerBinding()
{
    return g_pBinding;
}

const LumappViewerBinding* LumappSetViewerBinding(const LumappViewerBinding* pBinding)
{
    const LumappViewerBinding* pOld = g_pBinding;
    g_pBinding = pBinding;
    return pOld;
}
