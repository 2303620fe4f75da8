// The framework's automation half: dispatch and interface maps of command
// targets, the dispatch driver that calls other programs' objects, the OLE
// exceptions, the application's OLE state (initialisation, object locks,
// user control), class factories and the document template server, and
// the server document with its items.
//
// A class becomes an automation object in three steps:
//
//   class CMyDoc : public COleServerDoc {
//       ...
//       void Hello(LPCTSTR lpszName, long nCount);
//       DECLARE_DISPATCH_MAP()
//       DECLARE_INTERFACE_MAP()
//   };
//
//   BEGIN_DISPATCH_MAP(CMyDoc, COleServerDoc)
//       DISP_FUNCTION(CMyDoc, "Hello", Hello, VT_EMPTY, VTS_BSTR VTS_I4)
//   END_DISPATCH_MAP()
//   BEGIN_INTERFACE_MAP(CMyDoc, COleServerDoc)
//       INTERFACE_PART(CMyDoc, IID_IMyDoc, Dispatch)
//   END_INTERFACE_MAP()
//
// and EnableAutomation() in its constructor.  Its IDispatch then finds
// "Hello" by name (ignoring case) with DISPID 1, converts the caller's
// arguments to the VTS_ kinds and calls the member; the member's C++
// parameter types are checked against what a kind can be given as when the
// map is compiled (see FxDispArg below).
//
// DISPIDs.  An entry of DISP_FUNCTION gets its position in its own map,
// counted from 1, in the low word and the depth of its map in the high
// word (0 for the object's most derived class, 1 for its base and so on):
// the class's own methods are 1, 2, 3...; a base class's come after them
// (0x10001...).  DISP_FUNCTION_ID gives an entry a fixed DISPID instead.
//
// Parameter kinds (the VTS_ strings; one character a parameter):
//
//   kind           member receives             InvokeHelper takes (varargs)
//   VTS_I2         short                       int (a short, promoted)
//   VTS_I4         long or LONG                long (used as 32 bits)
//   VTS_R4         float                       double (a float, promoted)
//   VTS_R8         double                      double
//   VTS_DATE       DATE                        DATE
//   VTS_BSTR       LPCTSTR (narrow text)       LPCTSTR (turned into a BSTR; null: a null BSTR)
//   VTS_WBSTR      BSTR                        BSTR (passed as it is)
//   VTS_DISPATCH   LPDISPATCH                  LPDISPATCH
//   VTS_SCODE      SCODE                       SCODE
//   VTS_BOOL       BOOL                        BOOL
//   VTS_VARIANT    const VARIANT&              const VARIANT*
//   VTS_UNKNOWN    LPUNKNOWN                   LPUNKNOWN
//   VTS_UI1        BYTE                        int (a BYTE, promoted)
//   VTS_PI2        short*                      short*
//   VTS_PI4        long* or LONG*              long* (a 32-bit value travels)
//   VTS_PR8        double*                     double*
//   VTS_PBSTR      BSTR*                       BSTR* (the callee may replace it)
//   VTS_PBOOL      BOOL*                       BOOL*
//   VTS_PVARIANT   VARIANT*                    VARIANT*
//   VTS_PDISPATCH  LPDISPATCH*                 LPDISPATCH*
//   VTS_NONE       (no parameters)
//
// Result types (vtRet) and where InvokeHelper stores the result (pvRet):
// VT_EMPTY nothing; VT_I2 short*; VT_I4 long*; VT_R4 float*; VT_R8 and
// VT_DATE double*; VT_BSTR CString* (the narrow text); VT_DISPATCH and
// VT_UNKNOWN the interface pointer (the caller releases it); VT_ERROR
// SCODE*; VT_BOOL BOOL*; VT_VARIANT VARIANT* (the caller clears it).
#ifndef FXOLE_H
#define FXOLE_H

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <tuple>
#include <type_traits>
#include <utility>

#include "fxcore.h"
#include "fxwin.h"
#include "fxdoc.h"

#ifndef AFX_CDECL
#define AFX_CDECL
#endif

class COleDocument;
class COleServerDoc;
class COleServerItem;
class COleClientItem;
class CDocTemplate;

// ---- parameter kinds -------------------------------------------------------------------

#define VTS_I2          "\x02"
#define VTS_I4          "\x03"
#define VTS_R4          "\x04"
#define VTS_R8          "\x05"
#define VTS_CY          "\x06"
#define VTS_DATE        "\x07"
#define VTS_BSTR        "\x08"
#define VTS_WBSTR       "\x0E"
#define VTS_DISPATCH    "\x09"
#define VTS_SCODE       "\x0A"
#define VTS_BOOL        "\x0B"
#define VTS_VARIANT     "\x0C"
#define VTS_UNKNOWN     "\x0D"
#define VTS_UI1         "\x11"
#define VTS_PI2         "\x42"
#define VTS_PI4         "\x43"
#define VTS_PR4         "\x44"
#define VTS_PR8         "\x45"
#define VTS_PBSTR       "\x48"
#define VTS_PDISPATCH   "\x49"
#define VTS_PSCODE      "\x4A"
#define VTS_PBOOL       "\x4B"
#define VTS_PVARIANT    "\x4C"
#define VTS_PUNKNOWN    "\x4D"
#define VTS_NONE        ""

// The kind characters: the VARTYPE in the low bits, FX_VTS_BYREF for a
// by-reference parameter; VTS_WBSTR is a BSTR passed through unchanged.
#define FX_VTS_BYREF    0x40
#define FX_VTS_WBSTR    0x0E

// ---- dispatch maps ----------------------------------------------------------------------

// Calls one member of the map with arguments already converted to the
// entry's kinds (in declaration order) and stores its result, of the
// entry's result type, in *pResult (VT_EMPTY for none).
typedef void (*AFX_PDISPATCH_THUNK)(CCmdTarget* pTarget, VARIANT* pArgs, VARIANT* pResult);

struct AFX_DISPMAP_ENTRY
{
    LPCSTR lpszName;          // external name; null ends the table
    DISPID lDispID;           // DISPID_UNKNOWN: by position (see the top)
    LPCSTR lpszParams;        // the VTS_ kinds
    VARTYPE vt;               // result type
    UINT nArgs;               // parameters of the member (checked against lpszParams)
    AFX_PDISPATCH_THUNK pfn;
};

struct AFX_DISPMAP
{
    const AFX_DISPMAP* pBaseMap;                  // null for CCmdTarget
    const AFX_DISPMAP_ENTRY* (*pfnGetEntries)();
};

// What a member parameter of C++ type T is made from: the argument, already
// converted to the entry's kind.  Get() answers the value to pass; objects
// that need storage (narrow texts, 32-bit out-values of a 64-bit long*)
// keep it and copy it back when they end.
template <class T, class Enable = void>
struct FxDispArg
{
    static_assert(sizeof(T) == 0, "this parameter type cannot be a dispatch method parameter");
};

// Integral and floating values (short, long, LONG, BOOL, BYTE, double...).
template <class T>
struct FxDispArg<T, typename std::enable_if<std::is_arithmetic<T>::value>::type>
{
    explicit FxDispArg(VARIANT& v) : m_value(Read(v)) {}
    T Get() const { return m_value; }
    static T Read(const VARIANT& v)
    {
        switch (V_VT(&v))
        {
        case VT_I2: return (T)V_I2(&v);
        case VT_I4: return (T)V_I4(&v);
        case VT_R4: return (T)V_R4(&v);
        case VT_R8: return (T)V_R8(&v);
        case VT_DATE: return (T)V_DATE(&v);
        case VT_BOOL: return (T)(V_BOOL(&v) != VARIANT_FALSE ? 1 : 0);
        case VT_ERROR: return (T)V_ERROR(&v);
        case VT_UI1: return (T)V_UI1(&v);
        default: return (T)0;
        }
    }
    T m_value;
};

// VTS_BSTR as the narrow text the program works with.
template <>
struct FxDispArg<LPCSTR>
{
    explicit FxDispArg(VARIANT& v);
    LPCSTR Get() const { return m_str; }
    CString m_str;
};

template <>
struct FxDispArg<BSTR>
{
    explicit FxDispArg(VARIANT& v) : m_bstr(V_VT(&v) == VT_BSTR ? V_BSTR(&v) : NULL) {}
    BSTR Get() const { return m_bstr; }
    BSTR m_bstr;
};

template <>
struct FxDispArg<const VARIANT&>
{
    explicit FxDispArg(VARIANT& v) : m_pv(&v) {}
    const VARIANT& Get() const { return *m_pv; }
    VARIANT* m_pv;
};

template <>
struct FxDispArg<const VARIANT*>
{
    explicit FxDispArg(VARIANT& v) : m_pv(&v) {}
    const VARIANT* Get() const { return m_pv; }
    VARIANT* m_pv;
};

template <>
struct FxDispArg<VARIANT*>
{
    explicit FxDispArg(VARIANT& v) : m_pv(V_VT(&v) == (VT_VARIANT | VT_BYREF) ? V_VARIANTREF(&v) : &v) {}
    VARIANT* Get() const { return m_pv; }
    VARIANT* m_pv;
};

template <>
struct FxDispArg<BSTR*>
{
    explicit FxDispArg(VARIANT& v) : m_p(V_VT(&v) == (VT_BSTR | VT_BYREF) ? V_BSTRREF(&v) : NULL) {}
    BSTR* Get() const { return m_p; }
    BSTR* m_p;
};

template <>
struct FxDispArg<IDispatch*>
{
    explicit FxDispArg(VARIANT& v) : m_p(V_VT(&v) == VT_DISPATCH ? V_DISPATCH(&v) : NULL) {}
    IDispatch* Get() const { return m_p; }
    IDispatch* m_p;
};

template <>
struct FxDispArg<IUnknown*>
{
    explicit FxDispArg(VARIANT& v) : m_p(V_VT(&v) == VT_UNKNOWN ? V_UNKNOWN(&v) : NULL) {}
    IUnknown* Get() const { return m_p; }
    IUnknown* m_p;
};

template <>
struct FxDispArg<IDispatch**>
{
    explicit FxDispArg(VARIANT& v) : m_p(V_VT(&v) == (VT_DISPATCH | VT_BYREF) ? V_DISPATCHREF(&v) : NULL) {}
    IDispatch** Get() const { return m_p; }
    IDispatch** m_p;
};

// Out-values of arithmetic type (short*, long*, LONG*, BOOL*, double*):
// the caller's value is read into a local of the member's type and written
// back in the argument's own type when the call is over, so a 64-bit long*
// member works with the 32-bit VT_I4 that travels, and a BOOL* with a
// VARIANT_BOOL.
template <class T>
struct FxDispArg<T*, typename std::enable_if<std::is_arithmetic<T>::value>::type>
{
    explicit FxDispArg(VARIANT& v) : m_pv(&v), m_value(0)
    {
        if (V_ISBYREF(&v) && V_BYREF(&v) != NULL)
        {
            VARIANT tmp;
            V_VT(&tmp) = (VARTYPE)(V_VT(&v) & ~VT_BYREF);
            switch (V_VT(&tmp))
            {
            case VT_I2: V_I2(&tmp) = *V_I2REF(&v); break;
            case VT_I4: V_I4(&tmp) = *V_I4REF(&v); break;
            case VT_R4: V_R4(&tmp) = *V_R4REF(&v); break;
            case VT_R8: V_R8(&tmp) = *V_R8REF(&v); break;
            case VT_BOOL: V_BOOL(&tmp) = *V_BOOLREF(&v); break;
            case VT_ERROR: V_ERROR(&tmp) = *V_ERRORREF(&v); break;
            case VT_UI1: V_UI1(&tmp) = *V_UI1REF(&v); break;
            default: V_VT(&tmp) = VT_EMPTY; break;
            }
            m_value = FxDispArg<T>::Read(tmp);
        }
    }
    ~FxDispArg()
    {
        VARIANT& v = *m_pv;
        if (!V_ISBYREF(&v) || V_BYREF(&v) == NULL)
            return;
        switch (V_VT(&v) & ~VT_BYREF)
        {
        case VT_I2: *V_I2REF(&v) = (SHORT)m_value; break;
        case VT_I4: *V_I4REF(&v) = (LONG)m_value; break;
        case VT_R4: *V_R4REF(&v) = (FLOAT)m_value; break;
        case VT_R8: *V_R8REF(&v) = (DOUBLE)m_value; break;
        case VT_BOOL: *V_BOOLREF(&v) = m_value ? VARIANT_TRUE : VARIANT_FALSE; break;
        case VT_ERROR: *V_ERRORREF(&v) = (SCODE)m_value; break;
        case VT_UI1: *V_UI1REF(&v) = (BYTE)m_value; break;
        default: break;
        }
    }
    FxDispArg(const FxDispArg&) = delete;
    FxDispArg& operator=(const FxDispArg&) = delete;
    T* Get() { return V_ISBYREF(m_pv) && V_BYREF(m_pv) != NULL ? &m_value : NULL; }
    VARIANT* m_pv;
    T m_value;
};

// Stores a member's result of C++ type R as a VARIANT of type vt.
void AFXAPI FxDispSetResultLong(VARIANT* pResult, VARTYPE vt, LONG nValue);
void AFXAPI FxDispSetResultDouble(VARIANT* pResult, VARTYPE vt, double dValue);
void AFXAPI FxDispSetResultText(VARIANT* pResult, VARTYPE vt, LPCSTR lpszText);

template <class R, class Enable = void>
struct FxDispResult
{
    static_assert(sizeof(R) == 0, "this result type cannot be a dispatch method result");
};

template <class R>
struct FxDispResult<R, typename std::enable_if<std::is_integral<R>::value>::type>
{
    static void Set(VARIANT* pResult, VARTYPE vt, R value) { FxDispSetResultLong(pResult, vt, (LONG)value); }
};

template <class R>
struct FxDispResult<R, typename std::enable_if<std::is_floating_point<R>::value>::type>
{
    static void Set(VARIANT* pResult, VARTYPE vt, R value) { FxDispSetResultDouble(pResult, vt, (double)value); }
};

// A BSTR result is owned by the caller from then on.
template <>
struct FxDispResult<BSTR>
{
    static void Set(VARIANT* pResult, VARTYPE, BSTR value)
    {
        V_VT(pResult) = VT_BSTR;
        V_BSTR(pResult) = value;
    }
};

template <>
struct FxDispResult<CString>
{
    static void Set(VARIANT* pResult, VARTYPE vt, const CString& value) { FxDispSetResultText(pResult, vt, value); }
};

// A VARIANT result is moved to the caller.
template <>
struct FxDispResult<VARIANT>
{
    static void Set(VARIANT* pResult, VARTYPE, const VARIANT& value) { *pResult = value; }
};

// An interface pointer result carries a reference that the caller releases.
template <>
struct FxDispResult<IDispatch*>
{
    static void Set(VARIANT* pResult, VARTYPE, IDispatch* value)
    {
        V_VT(pResult) = VT_DISPATCH;
        V_DISPATCH(pResult) = value;
    }
};

// The thunk of one DISP_FUNCTION entry: unpacks the arguments by the
// member's parameter types and calls it.
template <auto pfn>
struct FxDispCall;

template <class C, class R, class... Args, R (C::*pfn)(Args...)>
struct FxDispCall<pfn>
{
    static const UINT nArgs = sizeof...(Args);
    static void Invoke(CCmdTarget* pTarget, VARIANT* pArgs, VARIANT* pResult)
    {
        Call(static_cast<C*>(pTarget), pArgs, pResult, std::index_sequence_for<Args...>());
    }
    template <size_t... I>
    static void Call(C* pObj, VARIANT* pArgs, VARIANT* pResult, std::index_sequence<I...>)
    {
        (void)pArgs;
        std::tuple<FxDispArg<Args>...> args{ pArgs[I]... };
        if constexpr (std::is_void<R>::value)
        {
            (void)pResult;
            (pObj->*pfn)(std::get<I>(args).Get()...);
        }
        else
        {
            VARTYPE vt = V_VT(pResult);
            FxDispResult<typename std::decay<R>::type>::Set(pResult, vt, (pObj->*pfn)(std::get<I>(args).Get()...));
        }
    }
};

template <class C, class R, class... Args, R (C::*pfn)(Args...) const>
struct FxDispCall<pfn>
{
    static const UINT nArgs = sizeof...(Args);
    static void Invoke(CCmdTarget* pTarget, VARIANT* pArgs, VARIANT* pResult)
    {
        Call(static_cast<C*>(pTarget), pArgs, pResult, std::index_sequence_for<Args...>());
    }
    template <size_t... I>
    static void Call(C* pObj, VARIANT* pArgs, VARIANT* pResult, std::index_sequence<I...>)
    {
        (void)pArgs;
        std::tuple<FxDispArg<Args>...> args{ pArgs[I]... };
        if constexpr (std::is_void<R>::value)
        {
            (void)pResult;
            (pObj->*pfn)(std::get<I>(args).Get()...);
        }
        else
        {
            VARTYPE vt = V_VT(pResult);
            FxDispResult<typename std::decay<R>::type>::Set(pResult, vt, (pObj->*pfn)(std::get<I>(args).Get()...));
        }
    }
};

#define DECLARE_DISPATCH_MAP() \
private: \
    static const AFX_DISPMAP_ENTRY* _GetDispatchEntries(); \
protected: \
    static const AFX_DISPMAP dispatchMap; \
    virtual const AFX_DISPMAP* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(theClass, baseClass) \
    const AFX_DISPMAP* theClass::GetDispatchMap() const { return &theClass::dispatchMap; } \
    const AFX_DISPMAP theClass::dispatchMap = { &baseClass::dispatchMap, &theClass::_GetDispatchEntries }; \
    const AFX_DISPMAP_ENTRY* theClass::_GetDispatchEntries() \
    { \
        typedef theClass ThisClass; \
        static const AFX_DISPMAP_ENTRY _dispatchEntries[] = {

// The caller's vtRetVal is handed to the thunk in V_VT of its result.
#define DISP_FUNCTION(theClass, szExternalName, pfnMember, vtRetVal, vtsParams) \
            { szExternalName, DISPID_UNKNOWN, vtsParams, (VARTYPE)(vtRetVal), \
              FxDispCall<&theClass::pfnMember>::nArgs, &FxDispCall<&theClass::pfnMember>::Invoke },

#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams) \
            { szExternalName, (DISPID)(dispid), vtsParams, (VARTYPE)(vtRetVal), \
              FxDispCall<&theClass::pfnMember>::nArgs, &FxDispCall<&theClass::pfnMember>::Invoke },

#define END_DISPATCH_MAP() \
            { nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, 0, nullptr } \
        }; \
        (void)sizeof(ThisClass); \
        return _dispatchEntries; \
    }

// ---- interface maps ---------------------------------------------------------------------

// The interfaces an object answers to besides IUnknown and IDispatch.  The
// only part this framework offers is Dispatch: the object's own IDispatch
// under one more interface identifier (a program's dual-less automation
// interface).
enum FxInterfacePart
{
    FxInterfacePart_End = 0,
    FxInterfacePart_Dispatch = 1
};

struct AFX_INTERFACEMAP_ENTRY
{
    const IID* piid;      // null ends the table
    UINT nPart;           // FxInterfacePart
};

struct AFX_INTERFACEMAP
{
    const AFX_INTERFACEMAP* pBaseMap;             // null for CCmdTarget
    const AFX_INTERFACEMAP_ENTRY* (*pfnGetEntries)();
};

#define DECLARE_INTERFACE_MAP() \
private: \
    static const AFX_INTERFACEMAP_ENTRY* _GetInterfaceEntries(); \
protected: \
    static const AFX_INTERFACEMAP interfaceMap; \
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(theClass, baseClass) \
    const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return &theClass::interfaceMap; } \
    const AFX_INTERFACEMAP theClass::interfaceMap = { &baseClass::interfaceMap, &theClass::_GetInterfaceEntries }; \
    const AFX_INTERFACEMAP_ENTRY* theClass::_GetInterfaceEntries() \
    { \
        static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[] = {

#define INTERFACE_PART(theClass, iid, localClass) \
            { &(iid), FxInterfacePart_##localClass },

#define END_INTERFACE_MAP() \
            { nullptr, FxInterfacePart_End } \
        }; \
        return _interfaceEntries; \
    }

// ---- exceptions -------------------------------------------------------------------------

// An OLE call that could not be made or failed: m_sc is its status.
class COleException : public CException
{
    DECLARE_DYNAMIC(COleException)
public:
    COleException();
    explicit COleException(SCODE sc);

    // The status that an exception stands for: m_sc of an OLE exception,
    // the description's code of a dispatch exception, E_OUTOFMEMORY for
    // the memory exception, E_UNEXPECTED for any other.
    static SCODE Process(const CException* pAnyException);

    // The system's text of m_sc (FormatMessage), or "OLE error 0x%08lX".
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;

    SCODE m_sc;
};

// An error that a dispatch method raised (the DISP_E_EXCEPTION answer of
// IDispatch::Invoke with its EXCEPINFO).
class COleDispatchException : public CException
{
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(LPCSTR lpszDescription, UINT nHelpID, WORD wCode);

    // m_strDescription; FALSE when it is empty.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;

    WORD m_wCode;             // error code of the method (0 when m_scError says it)
    CString m_strDescription;
    DWORD m_dwHelpContext;
    CString m_strHelpFile;
    CString m_strSource;
    SCODE m_scError;          // status of the error (0 when m_wCode says it)
};

[[noreturn]] void AFXAPI AfxThrowOleException(SCODE sc);
[[noreturn]] void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCSTR lpszDescription, UINT nHelpID = 0);
// Description from string resource nDescriptionID.
[[noreturn]] void AFXAPI AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID, UINT nHelpID = (UINT)-1);

// ---- the dispatch driver ------------------------------------------------------------------

// A client's handle on another object's IDispatch.
//
// Invariants:
// 1. m_lpDispatch is null or an interface this driver holds; with
//    m_bAutoRelease the driver releases it when it lets go of it
//    (ReleaseDispatch, AttachDispatch of another, the destructor).
// 2. Every InvokeHelper call either succeeds or throws: COleException for
//    a failed call (its HRESULT, or the result's conversion), or
//    COleDispatchException when the method raised an error.
class COleDispatchDriver
{
public:
    COleDispatchDriver();
    explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    // Shares the other driver's interface (adding a reference).
    COleDispatchDriver(const COleDispatchDriver& dispatchSrc);
    const COleDispatchDriver& operator=(const COleDispatchDriver& dispatchSrc);
    virtual ~COleDispatchDriver();

    // A new object of the class (local server, in-process server or
    // handler), run and asked for IDispatch.  FALSE with pError->m_sc set
    // (when given) on failure; the driver then holds nothing.
    BOOL CreateDispatch(REFCLSID clsid, COleException* pError = NULL);
    BOOL CreateDispatch(LPCTSTR lpszProgID, COleException* pError = NULL);

    void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    // Lets go of the interface without releasing it; answers it.
    LPDISPATCH DetachDispatch();
    void ReleaseDispatch();

    // Calls dwDispID with wFlags (DISPATCH_METHOD, DISPATCH_PROPERTYGET,
    // DISPATCH_PROPERTYPUT) and the arguments that follow, described by
    // pbParamInfo (VTS_ kinds; see the table at the top), storing the
    // result of type vtRet in pvRet.  Throws as invariant 2 says.
    void AFX_CDECL InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                const BYTE* pbParamInfo, ...);
    void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                       const BYTE* pbParamInfo, va_list argList);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    void AFX_CDECL SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
    // SetProperty with the value in argList.
    void SetPropertyV(DISPID dwDispID, VARTYPE vtProp, va_list argList);

    operator LPDISPATCH() { return m_lpDispatch; }

    LPDISPATCH m_lpDispatch;
    BOOL m_bAutoRelease;
};

// ---- the application's OLE state ----------------------------------------------------------

// OleInitialize for the calling (main) thread; TRUE at once when that
// thread did so already, FALSE when it fails or another thread did.
BOOL AFXAPI AfxOleInit();
// Revokes every class factory and, unless bJustRevoke, ends OLE for the
// thread that AfxOleInit initialised.  For a program that wants OLE ended
// before its objects go (its ExitInstance); otherwise each factory
// withdraws itself when it is destroyed and OLE ends with the process.
void AFXAPI AfxOleTerm(BOOL bJustRevoke = FALSE);

// Object locks keep a server running while clients need it: the
// application may end only with no lock left (AfxOleCanExitApp).  When
// the last lock goes while the user does not control the program, the
// server ends as a client started it: its main window is closed (or,
// without one, its message loop ends).
void AFXAPI AfxOleLockApp();
void AFXAPI AfxOleUnlockApp();
// The number of locks now (for tests and diagnostics).
LONG AFXAPI AfxOleGetLockCount();
// AfxOleCanExitApp, AfxOleGetUserCtrl, AfxOleSetUserCtrl: fxthread.h.

// The kinds of registration of COleTemplateServer::UpdateRegistry.
enum OLE_APPTYPE
{
    OAT_UNKNOWN = -1,
    OAT_INPLACE_SERVER = 0,
    OAT_SERVER = 1,
    OAT_CONTAINER = 2,
    OAT_DISPATCH_OBJECT = 3,
    OAT_DOC_OBJECT_SERVER = 4,
    OAT_DOC_OBJECT_CONTAINER = 5
};

// ---- class factories ----------------------------------------------------------------------

// The class factory of one class of automation objects.
//
// Invariants:
// 1. Every factory is on the process's factory list from its construction
//    to its destruction (RegisterAll, RevokeAll and UpdateRegistryAll walk it).
// 2. IsRegistered() exactly while the class object is registered with COM
//    (Register to Revoke); m_dwRegister is its cookie then.
// 3. A multi-instance factory (bMultiInstance) serves one object per
//    process: COM starts a new process for the next client.
//
//   constructed --Register()--> registered --Revoke()--> constructed
class COleObjectFactory : public CCmdTarget
{
    DECLARE_DYNAMIC(COleObjectFactory)
public:
    COleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance, LPCTSTR lpszProgID);
    ~COleObjectFactory() override;

    BOOL IsRegistered() const { return m_dwRegister != 0; }
    REFCLSID GetClassID() const { return m_clsid; }
    LPCTSTR GetProgID() const { return m_strProgID.IsEmpty() ? NULL : (LPCTSTR)m_strProgID; }

    // CoRegisterClassObject of this factory; FALSE when COM refuses.
    virtual BOOL Register();
    void Revoke();
    // Writes the class's registry entries (ProgID, CLSID, LocalServer32
    // with this program's path), under lpszProgID or the factory's own.
    virtual void UpdateRegistry(LPCTSTR lpszProgID = NULL);

    static BOOL RegisterAll();
    static void RevokeAll();
    static BOOL UpdateRegistryAll(BOOL bRegister = TRUE);

    // The IClassFactory of this factory (not AddRef'ed).
    LPUNKNOWN GetClassFactoryUnknown();

protected:
    // A new object for a client: by default a dynamically created object of
    // m_pRuntimeClass.  Null when none can be made.
    virtual CCmdTarget* OnCreateObject();
    // Asked before an object is made: FALSE refuses the client
    // (CLASS_E_NOTLICENSED).  The base refuses nothing.
    virtual BOOL VerifyUserLicense() { return TRUE; }

public:
    // The IClassFactory methods (called by the factory's COM interface).
    HRESULT CreateInstanceFor(LPUNKNOWN pUnkOuter, REFIID riid, LPVOID* ppvObject);

    CLSID m_clsid;
    CRuntimeClass* m_pRuntimeClass;
    BOOL m_bMultiInstance;
    CString m_strProgID;
    DWORD m_dwRegister;               // COM's cookie while registered, else 0
    BOOL m_bCreatedOne;               // a multi-instance factory served its object
    COleObjectFactory* m_pNextFactory;

private:
    struct XClassFactory;
    XClassFactory* m_pxClassFactory;
};

// The class factory of a document template: a client's new object is a
// new document of the template (with its frame, hidden while the program
// runs for automation), and the client gets the document's IDispatch.
class COleTemplateServer : public COleObjectFactory
{
    DECLARE_DYNAMIC(COleTemplateServer)
public:
    COleTemplateServer();

    // Ties the factory to pDocTemplate under clsid; the ProgID is the
    // template's file type id (regFileTypeId).
    void ConnectTemplate(REFCLSID clsid, CDocTemplate* pDocTemplate, BOOL bMultiInstance);
    // Registry entries of the template's document type (the factory's
    // entries; nAppType decides whether it is also marked programmable).
    void UpdateRegistry(OLE_APPTYPE nAppType = OAT_INPLACE_SERVER, LPCTSTR* rglpszRegister = NULL,
                        LPCTSTR* rglpszOverwrite = NULL);
    void UpdateRegistry(LPCTSTR lpszProgID) override;

    CDocTemplate* m_pDocTemplate;

protected:
    CCmdTarget* OnCreateObject() override;
};

// Writes HKCR\<ProgID>, HKCR\CLSID\{clsid} with its ProgID and
// LocalServer32 (this program's path, lpszServerPath when given).  FALSE
// when a key cannot be written.  lpszName is the class's readable name.
BOOL AFXAPI AfxOleRegisterServerClass(REFCLSID clsid, LPCTSTR lpszProgID, LPCTSTR lpszName,
                                      LPCTSTR lpszServerPath = NULL, BOOL bProgrammable = TRUE);
// Removes what AfxOleRegisterServerClass wrote.
BOOL AFXAPI AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR lpszProgID);

// ---- documents with items -----------------------------------------------------------------

// One item of a COleDocument.
class CDocItem : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocItem)
public:
    ~CDocItem() override;
    COleDocument* GetDocument() const { return m_pDocument; }
    // The document deletes the items it owns when it ends (client items
    // always, server items with m_bAutoDelete).
    virtual BOOL IsBlank() const { return FALSE; }

protected:
    CDocItem();
    COleDocument* m_pDocument;
    friend class COleDocument;
};

// A document that keeps items (its server items and the client items it
// shows).
//
// Invariants:
// 1. m_docItemList holds exactly the items whose m_pDocument is this
//    document (AddItem and RemoveItem keep both sides in step).
// 2. The destructor deletes the items still listed (see CDocItem).
class COleDocument : public CDocument
{
    DECLARE_DYNAMIC(COleDocument)
public:
    COleDocument();
    ~COleDocument() override;

    virtual void AddItem(CDocItem* pItem);
    virtual void RemoveItem(CDocItem* pItem);
    POSITION GetStartPosition() const { return m_docItemList.GetHeadPosition(); }
    CDocItem* GetNextItem(POSITION& pos) const;
    // The next client item (server items are skipped), or null at the end.
    COleClientItem* GetNextClientItem(POSITION& pos) const;
    COleServerItem* GetNextServerItem(POSITION& pos) const;

    // Never active in place: this framework does no in-place activation.
    virtual BOOL IsInPlaceActive() const { return FALSE; }
    // No compound files: documents store as plain archives.
    void EnableCompoundFile(BOOL bEnable = TRUE) { (void)bEnable; }

protected:
    CObList m_docItemList;
};

// The document of a server: an automation object whose clients get its
// IDispatch, with an embedded item made on first request.
//
// Invariants:
// 1. m_pEmbeddedItem is null or the item OnGetEmbeddedItem made, listed
//    in this document.
// 2. When the last outside reference goes (OnFinalRelease) the document
//    closes as its frame would (OnCloseDocument), not by plain deletion;
//    closing disconnects every outside client first, so none keeps a
//    pointer into a deleted object.
class COleServerDoc : public COleDocument
{
    DECLARE_DYNAMIC(COleServerDoc)
public:
    COleServerDoc();
    ~COleServerDoc() override;

    // The embedded item, made by OnGetEmbeddedItem on first use.
    COleServerItem* GetEmbeddedItem();
    BOOL IsEmbedded() const { return m_bEmbedded; }
    void OnCloseDocument() override;
    void OnFinalRelease() override;

protected:
    // The item that stands for the whole document; the base makes none.
    virtual COleServerItem* OnGetEmbeddedItem();

    COleServerItem* m_pEmbeddedItem;
    BOOL m_bClosing;
    friend class COleServerItem;
};

// One item of a server document (the whole document when it is the
// embedded one, or a link to part of it).
class COleServerItem : public CDocItem
{
    DECLARE_DYNAMIC(COleServerItem)
public:
    COleServerItem(COleServerDoc* pServerDoc, BOOL bAutoDelete);
    ~COleServerItem() override;

    COleServerDoc* GetDocument() const { return (COleServerDoc*)m_pDocument; }
    // TRUE when the document's embedded item is another item.  Nothing
    // here links to part of a document, so an item of a document whose
    // embedded item was made by its own OnGetEmbeddedItem, not through
    // GetEmbeddedItem, counts as the embedded one.
    BOOL IsLinkedItem() const;

    // Draws the item on pDC; rSize is its extent.  The base draws nothing
    // and answers FALSE.
    virtual BOOL OnDraw(CDC* pDC, CSize& rSize);
    // The item's extent for nDrawAspect (HIMETRIC); the base knows none
    // and answers FALSE.
    virtual BOOL OnGetExtent(DVASPECT nDrawAspect, CSize& rSize);
    void Serialize(CArchive& ar) override;

    BOOL m_bAutoDelete;
};

// Notifications of COleClientItem::OnChange.
enum OLE_NOTIFICATION
{
    OLE_CHANGED = 0,
    OLE_SAVED = 1,
    OLE_CLOSED = 2,
    OLE_RENAMED = 3,
    OLE_CHANGED_STATE = 4,
    OLE_CHANGED_ASPECT = 5
};

// An item a document shows of another server.  This framework keeps only
// the item's place in its document: it embeds, links and activates
// nothing.
class COleClientItem : public CDocItem
{
    DECLARE_DYNAMIC(COleClientItem)
public:
    explicit COleClientItem(COleDocument* pContainerDoc = NULL);
    ~COleClientItem() override;

    COleDocument* GetDocument() const { return m_pDocument; }
    virtual void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam);
    // The place of the item in its document; the base answers an empty one.
    virtual void OnGetItemPosition(CRect& rPosition);
    virtual void OnDeactivateUI(BOOL bUndoable);
    // FALSE while the document is itself active in place.
    virtual BOOL CanActivate();
    // Ends the item's activation (nothing is active here).
    virtual void Close(OLECLOSE dwCloseOption = OLECLOSE_SAVEIFDIRTY);
    virtual void Deactivate() {}
    virtual BOOL Draw(CDC* pDC, LPCRECT lpBounds, DVASPECT nDrawAspect = (DVASPECT)-1);
    void Serialize(CArchive& ar) override;
};

#endif
