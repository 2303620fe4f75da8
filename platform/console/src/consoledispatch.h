// A small IDispatch base for the console's automation objects: methods
// looked up by name (without regard to case, as automation names are) and
// invoked as methods with positional arguments.  No type library; clients
// call GetIDsOfNames and Invoke.
#ifndef CONSOLEDISPATCH_H
#define CONSOLEDISPATCH_H

#include <windows.h>
#include <oleauto.h>
#include <vector>

struct ConsoleMethod {
    const char* name;
    DISPID id;
    UINT argCount;    // exact number of arguments
};

// Invariants: the reference count starts at 1 for the creator; the object
// deletes itself when it reaches 0.  All calls arrive on the thread that
// created the object (the console's single-threaded apartment).
class ConsoleDispatch : public IDispatch {
public:
    HRESULT WINAPI QueryInterface(REFIID iid, void** out) override;
    ULONG WINAPI AddRef() override;
    ULONG WINAPI Release() override;
    HRESULT WINAPI GetTypeInfoCount(UINT* count) override;
    HRESULT WINAPI GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT WINAPI GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                 DISPID* ids) override;
    HRESULT WINAPI Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                          VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

protected:
    ConsoleDispatch(const ConsoleMethod* methods, size_t count);
    virtual ~ConsoleDispatch() = default;

    // Runs method `id` with `args` in the order the method declares them
    // (already counted).  Returns S_OK with `*result` set (a method answers
    // TRUE or FALSE), or an error such as DISP_E_TYPEMISMATCH with
    // `*argError` naming the offending argument (0 = the first).
    virtual HRESULT Call(DISPID id, const std::vector<const VARIANT*>& args, bool* result,
                         UINT* argError) = 0;

private:
    const ConsoleMethod* m_methods;
    size_t m_count;
    LONG m_refs = 1;
};

#endif
