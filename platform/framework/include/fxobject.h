// CObject and the run-time class machinery.
//
// A class declared with DECLARE_DYNAMIC(X) (or _DYNCREATE, _SERIAL) gets a
// static run-time class record X::classX (name "X", object size, schema,
// creation function, base class) and the GetRuntimeClass virtual;
// RUNTIME_CLASS(X) is &X::classX.  The IMPLEMENT_ macros define the record
// and enter it, at static initialisation, into one process-wide registry
// held by the framework DLL, so CRuntimeClass::FromName finds the classes of
// every module of the process (the archive reads classes by name).
#ifndef FXOBJECT_H
#define FXOBJECT_H

#include "fxdebug.h"

class CObject;
class CArchive;

// Schema flag: the class reads every stored schema (CArchive::GetObjectSchema
// tells which one) instead of refusing any schema but its own.
#define VERSIONABLE_SCHEMA (0x80000000)

// The record of one class.  Plain aggregate so that the IMPLEMENT_ macros
// initialise it statically, before any code of its module runs.
// Invariants:
//   1. m_lpszClassName is the class's own name, as written in the source.
//   2. m_wSchema is 0xFFFF for classes that cannot be stored (DYNAMIC,
//      DYNCREATE), else the stored schema, optionally | VERSIONABLE_SCHEMA.
//   3. m_pfnCreateObject is null unless the class is DYNCREATE or SERIAL.
//   4. m_pBaseClass is null only for CObject.
//   5. m_pNextClass belongs to the registry; nothing else touches it.
struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass;

    // A new object of this class, or null when the class has no creation
    // function.  Exhausted memory throws CMemoryException*.
    CObject* CreateObject();

    // TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registered class named exactly lpszClassName (case-sensitive),
    // or null.  The classes of every loaded module are searched.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);

    // Archive form of a class reference: W schema, W name length, the name's
    // characters.  Load answers the registered class of that name (null when
    // none or when the stored name is implausibly long) and the stored schema.
    void Store(CArchive& ar) const;
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Adds pClass to the process-wide registry (IMPLEMENT_ macros do this at
// static initialisation); AfxClassTerm removes it again when its module
// unloads.  Both are thread-safe.
void AFXAPI AfxClassInit(CRuntimeClass* pClass);
void AFXAPI AfxClassTerm(CRuntimeClass* pClass);

struct AFX_CLASSINIT
{
    explicit AFX_CLASSINIT(CRuntimeClass* pClass) : m_pClass(pClass) { AfxClassInit(pClass); }
    ~AFX_CLASSINIT() { AfxClassTerm(m_pClass); }
    AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
    AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;
    CRuntimeClass* m_pClass;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// The root of the framework's classes.  Copying is not offered: a class
// that wants copies defines its own copy constructor.
class CObject
{
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();

    // Storing writes the object's fields to ar, loading reads them; the base
    // version stores nothing.
    virtual void Serialize(CArchive& ar);

    // Checks the object's invariants with ASSERT; the base checks nothing.
    virtual void AssertValid() const;

    // Writes a description to dc; the base writes the class name and address.
    virtual void Dump(CDumpContext& dc) const;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

    static CRuntimeClass classCObject;

protected:
    CObject() {}

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass class_name::class##class_name = { \
        #class_name, (int)sizeof(class class_name), (wSchema), (pfnNew), \
        RUNTIME_CLASS(base_class_name), nullptr }; \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name)); \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// wSchema must not be 0xFFFF (that marks classes that cannot be stored).
// The extraction operator may go unused (a class local to one file).
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb) \
    { pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name))); return ar; }

#endif
