// CArchive: buffered little-endian values, counts, texts and the object and
// class records with their shared index sequence.
#include "fxcore.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

const WORD wNullTag = 0;             // null object
const WORD wNewClassTag = 0xFFFF;    // a class record follows
const WORD wClassTag = 0x8000;       // | index of a class read before
// Marks the long form, so an index must be below 0x7FFF to fit in one word. Object 0x7FFE is
// written as that word alone, while object 0x7FFF becomes the word 0x7FFF followed by a DWORD.
const WORD wBigObjectTag = 0x7FFF;   // a 32-bit tag follows
const DWORD dwBigClassTag = 0x80000000;
// Highest index handed out; keeps big tags clear of dwBigClassTag.
const DWORD nMaxMapCount = 0x3FFFFFFE;
// Leaves room for the widest single value, 8 bytes, which ReserveBuffer and FillBuffer need in one
// piece.
const int nMinBufSize = 128;
// Texts longer than this are read piece by piece, so that a damaged length
// cannot make the reader allocate far more than the data holds.
const DWORD nStringChunk = 65536;

}  // namespace

// What the indices stand for.  Storing: pointer to index.  Loading: index to
// pointer (entry 0 is the null object), with the kind of each entry so that
// an object reference never answers a class and the other way round.
struct CArchive::Maps
{
    struct LoadEntry
    {
        void* p;
        bool bClass;
    };
    // Both store maps go by address. An object freed while the archive is still storing could have
    // its address reused, and the newcomer would then be written as a reference to the old one.
    std::unordered_map<const CRuntimeClass*, DWORD> storeClasses;
    std::unordered_map<const CObject*, DWORD> storeObjects;
    // A position in this vector is the index itself. The null entry at 0 matches m_nMapCount
    // starting at 1, and the two stay in step only while each push_back is paired with one
    // NextMapIndex call.
    std::vector<LoadEntry> load{LoadEntry{nullptr, false}};
    // Stored schemas of VERSIONABLE_SCHEMA classes that differ from their own.
    std::unordered_map<const CRuntimeClass*, UINT> loadSchemas;
};

// A caller's buffer that is kept must outlive the archive, which never frees it. An
// m_nObjectSchema of -1 means that no schema is waiting to be fetched.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(nullptr), m_pFile(pFile), m_nMode(nMode), m_bUserBuf(lpBuf != nullptr),
      m_nBufSize(nBufSize), m_nObjectSchema((UINT)-1), m_nMapCount(1), m_pMaps(nullptr)
{
    ASSERT(pFile != nullptr);
    if (m_bUserBuf && m_nBufSize < nMinBufSize)
    {
        // A caller's buffer too small to work with is replaced.
        m_bUserBuf = FALSE;
        lpBuf = nullptr;
    }
    if (m_nBufSize < nMinBufSize)
        m_nBufSize = nMinBufSize;
    if (lpBuf == nullptr)
    {
        lpBuf = malloc(m_nBufSize);
        if (lpBuf == nullptr)
            AfxThrowMemoryException();
    }
    m_lpBufStart = static_cast<BYTE*>(lpBuf);
    m_lpBufCur = m_lpBufStart;
    // m_lpBufMax has two meanings. When loading it ends the bytes read so far, so the buffer
    // starts empty; when storing it ends the usable room, so the buffer starts with all its space
    // free.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

CArchive::~CArchive()
{
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete))
    {
        // A destructor must not throw, so a failed last write is swallowed here. Callers who need
        // to know about it call Close themselves first.
        try
        {
            Close();
        }
        catch (CException* e)
        {
            e->Delete();
        }
    }
    if (!m_bUserBuf)
        free(m_lpBufStart);
    delete m_pMaps;
}

// Works once per object, because fetching the schema resets it to -1. A Serialize that needs it
// must ask before it reads nested objects, since ReadObject overwrites the value and leaves -1
// behind.
UINT CArchive::GetObjectSchema()
{
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return nResult;
}

void CArchive::CheckStoring() const
{
    // The file pointer is null after Close or Abort. Debug builds assert, and the exception stops
    // the call in release builds too.
    if (m_pFile == nullptr)
    {
        ASSERT(m_pFile != nullptr);
        AfxThrowArchiveException(CArchiveException::generic);
    }
    if (IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly,
                                 m_pFile->GetFilePath());
}

void CArchive::CheckLoading() const
{
    if (m_pFile == nullptr)
    {
        ASSERT(m_pFile != nullptr);
        AfxThrowArchiveException(CArchiveException::generic);
    }
    if (IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly,
                                 m_pFile->GetFilePath());
}

// Makes room for a value in one piece. With a 128-byte buffer holding 126 bytes, an 8-byte value
// causes those 126 to be written out and then starts at offset 0.
void CArchive::ReserveBuffer(UINT nBytes)
{
    ASSERT(nBytes <= (UINT)m_nBufSize);
    if ((UINT)(m_lpBufMax - m_lpBufCur) >= nBytes)
        return;
    if (m_lpBufCur > m_lpBufStart)
        m_pFile->Write(m_lpBufStart, (UINT)(m_lpBufCur - m_lpBufStart));
    // Moved back only after the write has returned, so a write that throws leaves the pending
    // bytes in place.
    m_lpBufCur = m_lpBufStart;
}

// Makes at least nBytes readable in one piece or throws. With 3 unread bytes in a 128-byte buffer
// and 8 needed, the 3 move to the front, the file is asked for up to 125 more, and 5 of them are
// enough.
void CArchive::FillBuffer(UINT nBytes)
{
    ASSERT(nBytes <= (UINT)m_nBufSize);
    UINT nHave = (UINT)(m_lpBufMax - m_lpBufCur);
    if (nHave >= nBytes)
        return;
    if (m_lpBufCur > m_lpBufStart)
    {
        // The unread tail may overlap its new place, which memcpy does not allow.
        memmove(m_lpBufStart, m_lpBufCur, nHave);
        m_lpBufCur = m_lpBufStart;
        m_lpBufMax = m_lpBufStart + nHave;
    }
    // A single read may deliver less than was asked for, so only a read of 0 bytes counts as the
    // end of the file.
    while (nHave < nBytes)
    {
        UINT nRead = m_pFile->Read(m_lpBufMax, (UINT)m_nBufSize - nHave);
        if (nRead == 0)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
        nHave += nRead;
        m_lpBufMax += nRead;
    }
}

// Classes and objects draw from this one sequence. Loading must call it at the same points as
// storing, or every later reference would name the wrong entry.
DWORD CArchive::NextMapIndex()
{
    if (m_nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_pFile->GetFilePath());
    return m_nMapCount++;
}

// Unlike FillBuffer, this does not throw at the end of the file. It returns the number of bytes
// obtained, and the caller must compare that with nMax.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    BYTE* pDest = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nMax)
    {
        UINT nHave = (UINT)(m_lpBufMax - m_lpBufCur);
        if (nHave == 0)
        {
            UINT nLeft = nMax - nDone;
            // Tried only once the buffer is empty, which keeps the bytes in order. With 100 bytes
            // buffered of 4096 and 10000 wanted, the 100 are copied first and the other 9900 are
            // requested directly.
            if (nLeft >= (UINT)m_nBufSize)
            {
                // Large reads go straight to the caller's memory.
                UINT nRead = m_pFile->Read(pDest + nDone, nLeft);
                if (nRead == 0)
                    break;
                nDone += nRead;
                continue;
            }
            // Emptied before the read, so that an exception from the file leaves no stale bytes to
            // be consumed again.
            m_lpBufCur = m_lpBufMax = m_lpBufStart;
            UINT nRead = m_pFile->Read(m_lpBufStart, (UINT)m_nBufSize);
            if (nRead == 0)
                break;
            m_lpBufMax += nRead;
            nHave = nRead;
        }
        UINT nCopy = std::min(nHave, nMax - nDone);
        memcpy(pDest + nDone, m_lpBufCur, nCopy);
        m_lpBufCur += nCopy;
        nDone += nCopy;
    }
    return nDone;
}

// Splits data wherever the buffer ends. Writing 200 bytes into an empty 128-byte buffer copies
// 128, writes them out when more room is needed, and leaves 72 pending.
void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    const BYTE* pSrc = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0)
    {
        UINT nRoom = (UINT)(m_lpBufMax - m_lpBufCur);
        if (nRoom == 0)
        {
            m_pFile->Write(m_lpBufStart, (UINT)(m_lpBufCur - m_lpBufStart));
            m_lpBufCur = m_lpBufStart;
            nRoom = (UINT)m_nBufSize;
        }
        UINT nCopy = std::min(nRoom, nMax);
        memcpy(m_lpBufCur, pSrc, nCopy);
        m_lpBufCur += nCopy;
        pSrc += nCopy;
        nMax -= nCopy;
    }
}

// When loading, if 128 bytes were read and 28 consumed, the file is moved back by 100 and the
// buffer emptied, so the next read fetches those bytes again.
void CArchive::Flush()
{
    ASSERT(m_pFile != nullptr);
    if (m_pFile == nullptr)
        return;
    if (IsStoring())
    {
        if (m_lpBufCur > m_lpBufStart)
            m_pFile->Write(m_lpBufStart, (UINT)(m_lpBufCur - m_lpBufStart));
        m_lpBufCur = m_lpBufStart;
        m_pFile->Flush();
    }
    else if (m_lpBufMax > m_lpBufCur)
    {
        // Give the read-ahead back, so the file stands just after what the
        // archive consumed.
        m_pFile->Seek(-(LONGLONG)(m_lpBufMax - m_lpBufCur), CFile::current);
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
    }
}

// Detaches the archive from the file but does not close the CFile, which stays with the caller.
// Later reads and writes throw, and the destructor then only releases memory.
void CArchive::Close()
{
    ASSERT(m_pFile != nullptr);
    if (m_pFile == nullptr)
        return;
    try
    {
        Flush();
    }
    catch (...)
    {
        m_pFile = nullptr;  // closed even when the last write failed
        throw;
    }
    m_pFile = nullptr;
}

// Drops the file with no write and no seek. Pending bytes are lost, and the file position stays
// past any read-ahead.
void CArchive::Abort()
{
    m_pFile = nullptr;
}

// --- values ------------------------------------------------------------------

namespace {

// Shifting makes the result independent of the machine's byte order: 0x1234 in 2 bytes gives 34
// 12. Bits above nBytes are dropped.
inline void PutLE(BYTE* p, unsigned long long v, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        p[i] = (BYTE)(v >> (8 * i));
}

inline unsigned long long GetLE(const BYTE* p, int nBytes)
{
    unsigned long long v = 0;
    // Each byte is widened before the shift, because shifting an int by up to 56 bits would be
    // undefined.
    for (int i = 0; i < nBytes; ++i)
        v |= (unsigned long long)p[i] << (8 * i);
    return v;
}

}  // namespace

// Ends with a return, so it must be the last statement of the operator. The check comes first
// because ReserveBuffer uses the file pointer.
#define FX_ARCHIVE_STORE(value, nBytes) \
    CheckStoring(); \
    ReserveBuffer(nBytes); \
    PutLE(m_lpBufCur, (value), (nBytes)); \
    m_lpBufCur += (nBytes); \
    return *this

// Declares v in the calling function. The position advances only when the whole value is present,
// so a short file throws before the target is touched.
#define FX_ARCHIVE_LOAD(nBytes) \
    CheckLoading(); \
    FillBuffer(nBytes); \
    unsigned long long v = GetLE(m_lpBufCur, (nBytes)); \
    m_lpBufCur += (nBytes)

CArchive& CArchive::operator<<(BYTE by) { FX_ARCHIVE_STORE(by, 1); }
CArchive& CArchive::operator<<(char ch) { FX_ARCHIVE_STORE((BYTE)ch, 1); }
CArchive& CArchive::operator<<(WORD w) { FX_ARCHIVE_STORE(w, 2); }
// The cast keeps the bit pattern: -2 becomes 0xFFFE and is stored as FE FF. Loading goes back
// through WORD to restore the sign.
CArchive& CArchive::operator<<(short w) { FX_ARCHIVE_STORE((WORD)w, 2); }
CArchive& CArchive::operator<<(int i) { FX_ARCHIVE_STORE((DWORD)i, 4); }
CArchive& CArchive::operator<<(unsigned u) { FX_ARCHIVE_STORE(u, 4); }

CArchive& CArchive::operator<<(float f)
{
    static_assert(sizeof(float) == 4, "float is 32 bits");
    DWORD bits;
    // Copies the raw bits, so the value is stored exactly and not converted to an integer.
    memcpy(&bits, &f, 4);
    FX_ARCHIVE_STORE(bits, 4);
}

CArchive& CArchive::operator<<(double d)
{
    static_assert(sizeof(double) == 8, "double is 64 bits");
    unsigned long long bits;
    memcpy(&bits, &d, 8);
    FX_ARCHIVE_STORE(bits, 8);
}

CArchive& CArchive::operator>>(BYTE& by)
{
    FX_ARCHIVE_LOAD(1);
    by = (BYTE)v;
    return *this;
}

CArchive& CArchive::operator>>(char& ch)
{
    FX_ARCHIVE_LOAD(1);
    ch = (char)(BYTE)v;
    return *this;
}

CArchive& CArchive::operator>>(WORD& w)
{
    FX_ARCHIVE_LOAD(2);
    w = (WORD)v;
    return *this;
}

CArchive& CArchive::operator>>(short& w)
{
    FX_ARCHIVE_LOAD(2);
    w = (short)(WORD)v;
    return *this;
}

CArchive& CArchive::operator>>(int& i)
{
    FX_ARCHIVE_LOAD(4);
    i = (int)(DWORD)v;
    return *this;
}

CArchive& CArchive::operator>>(unsigned& u)
{
    FX_ARCHIVE_LOAD(4);
    u = (unsigned)v;
    return *this;
}

CArchive& CArchive::operator>>(float& f)
{
    FX_ARCHIVE_LOAD(4);
    DWORD bits = (DWORD)v;
    memcpy(&f, &bits, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    FX_ARCHIVE_LOAD(8);
    memcpy(&d, &v, 8);
    return *this;
}

// The word 0xFFFF is the escape for the long form, so a count of 65534 takes 2 bytes and 65535
// takes 6.
void CArchive::WriteCount(DWORD dwCount)
{
    if (dwCount < 0xFFFF)
    {
        *this << (WORD)dwCount;
    }
    else
    {
        *this << (WORD)0xFFFF;
        *this << dwCount;
    }
}

DWORD CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CString& string)
{
    DWORD nLen = (DWORD)string.GetLength();
    // The prefix grows with the length: 254 is the byte FE, 255 is FF FF 00, and 65534 already
    // takes the long form FF FF FF FE FF 00 00. No terminator is stored.
    if (nLen < 0xFF)
    {
        ar << (BYTE)nLen;
    }
    else if (nLen < 0xFFFE)
    {
        ar << (BYTE)0xFF << (WORD)nLen;
    }
    else
    {
        ar << (BYTE)0xFF << (WORD)0xFFFF << nLen;
    }
    ar.Write((LPCSTR)string, nLen);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CString& string)
{
    BYTE bLen;
    ar >> bLen;
    DWORD nLen = bLen;
    if (bLen == 0xFF)
    {
        WORD wLen;
        ar >> wLen;
        nLen = wLen;
        if (wLen == 0xFFFF)
            ar >> nLen;
    }
    CString result;
    DWORD nDone = 0;
    while (nDone < nLen)
    {
        // A length of 150000 is read as 65536, 65536 and 18928 bytes.
        DWORD nChunk = std::min(nLen - nDone, nStringChunk);
        // Keeps the sum within int for GetBuffer. It cannot wrap, since nDone has already passed
        // this limit and a chunk adds at most 65536.
        if (nDone + nChunk > (DWORD)(INT_MAX / 2))
            AfxThrowMemoryException();
        // Growing the text may move it, so the pointer is fetched again for each piece.
        LPSTR p = result.GetBuffer((int)(nDone + nChunk));
        UINT nRead = ar.Read(p + nDone, nChunk);
        // Released before the length test, so the string is in a valid state if the exception is
        // thrown.
        result.ReleaseBuffer((int)(nDone + nRead));
        if (nRead != nChunk)
            AfxThrowArchiveException(CArchiveException::endOfFile,
                                     ar.GetFile() != nullptr ? (LPCSTR)ar.GetFile()->GetFilePath()
                                                             : nullptr);
        nDone += nChunk;
    }
    // Assigned only when the text is complete; a failed read leaves the caller's string as it was.
    string = std::move(result);
    return ar;
}

// --- object and class records ----------------------------------------------

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    ASSERT(pClassRef != nullptr);
    if (pClassRef == nullptr || pClassRef->m_wSchema == 0xFFFF)
    {
        TRACE("Cannot store class %s: it has no schema (not IMPLEMENT_SERIAL).\n",
              pClassRef != nullptr ? pClassRef->m_lpszClassName : "(null)");
        AfxThrowArchiveException(CArchiveException::badClass, m_pFile->GetFilePath());
    }
    if (m_pMaps == nullptr)
        m_pMaps = new Maps;
    auto it = m_pMaps->storeClasses.find(pClassRef);
    if (it != m_pMaps->storeClasses.end())
    {
        DWORD nIndex = it->second;
        // Index 5 is written as 0x8005. Index 0x7FFF would give 0xFFFF, the tag for a new class,
        // so it has to use the long form.
        if (nIndex < wBigObjectTag)
        {
            *this << (WORD)(wClassTag | nIndex);
        }
        else
        {
            *this << wBigObjectTag;
            *this << (DWORD)(dwBigClassTag | nIndex);
        }
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    // Numbered after its record, just as ReadClass does, so both sides give the class the same
    // index.
    m_pMaps->storeClasses[pClassRef] = NextMapIndex();
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (pOb == nullptr)
    {
        *this << wNullTag;
        return;
    }
    if (m_pMaps == nullptr)
        m_pMaps = new Maps;
    auto it = m_pMaps->storeObjects.find(pOb);
    if (it != m_pMaps->storeObjects.end())
    {
        DWORD nIndex = it->second;
        if (nIndex < wBigObjectTag)
        {
            *this << (WORD)nIndex;
        }
        else
        {
            *this << wBigObjectTag;
            *this << nIndex;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // Must come before Serialize, or a cycle would recurse without end. If A points to B of the
    // same class and B points back, the class is 1, A is 2 and B is 3, and B's body holds just the
    // word 2 for A.
    m_pMaps->storeObjects[pOb] = NextMapIndex();
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Returns a class, or null with the index in *pObTag when the tag names an object or null. A
// caller passing no pObTag insists on a class, and any other tag throws.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                   DWORD* pObTag)
{
    CheckLoading();
    if (m_pMaps == nullptr)
        m_pMaps = new Maps;
    CString strName = m_pFile->GetFilePath();

    WORD wTag;
    *this >> wTag;

    CRuntimeClass* pClassRef = nullptr;
    UINT nSchema = 0;
    // Tested before the class bit, because 0xFFFF has that bit set too.
    if (wTag == wNewClassTag)
    {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass, strName);
        if (pClassRef->m_wSchema == 0xFFFF)
        {
            TRACE("Archive names class %s, which cannot be loaded (no schema).\n",
                  pClassRef->m_lpszClassName);
            AfxThrowArchiveException(CArchiveException::badClass, strName);
        }
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema)
        {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            {
                TRACE("Archive holds class %s with schema %u; the program knows schema %u.\n",
                      pClassRef->m_lpszClassName, nSchema, pClassRef->m_wSchema);
                AfxThrowArchiveException(CArchiveException::badSchema, strName);
            }
            // Later references carry only the index, so the stored schema has to be remembered
            // here for them.
            m_pMaps->loadSchemas[pClassRef] = nSchema;
        }
        // The returned index is not needed, as push_back puts the entry at that position. The call
        // keeps the count in step and enforces the limit.
        NextMapIndex();
        m_pMaps->load.push_back(Maps::LoadEntry{pClassRef, true});
    }
    else
    {
        DWORD dwTag;
        bool bClass;
        if (wTag == wBigObjectTag)
        {
            DWORD dwBig;
            *this >> dwBig;
            bClass = (dwBig & dwBigClassTag) != 0;
            dwTag = dwBig & ~dwBigClassTag;
        }
        else
        {
            // The word 0x8005 means class 5, 0x0005 means object 5, and 0 means the null object.
            bClass = (wTag & wClassTag) != 0;
            dwTag = wTag & ~wClassTag;
        }
        if (!bClass)
        {
            if (pObTag == nullptr)
                AfxThrowArchiveException(CArchiveException::badIndex, strName);
            *pObTag = dwTag;
            return nullptr;
        }
        // The kind must be checked before the cast below, since the entry holds only a void
        // pointer.
        if (dwTag == 0 || dwTag >= m_pMaps->load.size() || !m_pMaps->load[dwTag].bClass)
        {
            TRACE("Archive refers to class index %u, which was never read.\n", dwTag);
            AfxThrowArchiveException(CArchiveException::badIndex, strName);
        }
        pClassRef = static_cast<CRuntimeClass*>(m_pMaps->load[dwTag].p);
        auto it = m_pMaps->loadSchemas.find(pClassRef);
        nSchema = it != m_pMaps->loadSchemas.end() ? it->second
                                                    : (pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA);
    }

    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
    {
        TRACE("Archive holds class %s where %s is required.\n", pClassRef->m_lpszClassName,
              pClassRefRequested->m_lpszClassName);
        AfxThrowArchiveException(CArchiveException::badClass, strName);
    }
    if (pSchema != nullptr)
        *pSchema = nSchema;
    return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckLoading();
    UINT nSchema = 0;
    DWORD dwObTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &dwObTag);
    CString strName(m_pFile->GetFilePath());

    if (pClassRef == nullptr)
    {
        if (dwObTag == 0)
            return nullptr;
        // ReadClass has already created the maps. As above, the kind is checked before the void
        // pointer is cast.
        if (dwObTag >= m_pMaps->load.size() || m_pMaps->load[dwObTag].bClass)
        {
            TRACE("Archive refers to object index %u, which was never read.\n", dwObTag);
            AfxThrowArchiveException(CArchiveException::badIndex, strName);
        }
        CObject* pOb = static_cast<CObject*>(m_pMaps->load[dwObTag].p);
        if (pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, strName);
        // Repeated references return the same pointer, so callers must not delete it once per
        // reference. Inside a cycle the object may still be only partly loaded.
        return pOb;
    }

    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass, strName);
    // The object is entered before its body is read, so that objects in the
    // body can refer back to it.  When the body fails the object is not
    // deleted: what was read before the failure may already point to it.
    NextMapIndex();
    m_pMaps->load.push_back(Maps::LoadEntry{pOb, false});
    // Set just before the body is read, for GetObjectSchema to pick up.
    m_nObjectSchema = nSchema;
    pOb->Serialize(*this);
    // Clears a schema that Serialize did not fetch, so it cannot be taken for that of another
    // object.
    m_nObjectSchema = (UINT)-1;
    return pOb;
}
