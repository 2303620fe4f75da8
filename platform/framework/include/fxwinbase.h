// Small definitions shared by every header of the framework's window half.
#ifndef FXWINBASE_H
#define FXWINBASE_H

#include <windows.h>

#ifndef afx_msg
#define afx_msg
#endif
#ifndef AFXAPI
#define AFXAPI
#endif

// The framework's GetSafeHwnd, GetSafeHandle, GetSafeHdc and GetSafeHmenu
// answer null when called through a null pointer, as code written for this
// framework expects (pParent->GetSafeHwnd() with no parent).  The compiler
// may assume `this` is never null and drop a plain test; reading the pointer
// back through a volatile keeps the test.
inline bool FxIsNullObject(const void* p)
{
    const void* volatile q = p;
    return q == nullptr;
}

#endif
