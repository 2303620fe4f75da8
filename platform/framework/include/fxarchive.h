// CArchive: the framework's binary store of values and objects on a CFile.
//
// Values are little-endian: BYTE/char 1 byte, WORD/short 2, int/LONG/DWORD
// and float 4, double 8.  A CString is its length (1 byte when below 255,
// else 0xFF and a WORD when below 0xFFFE, else 0xFF, 0xFFFF and a DWORD)
// followed by its characters without terminator.  A count is a WORD when
// below 65535, else 0xFFFF followed by a DWORD.
//
// Object records.  Classes and objects share one index sequence that starts
// at 1 and grows by one for each class and each object the first time it is
// written or read; 0 stands for a null object.  An object record is:
//   - a class seen for the first time: W 0xFFFF, the class record (W
//     schema, W name length, the name's characters), then the object body;
//   - a class seen before: W 0x8000 | class index (index 0x7FFF or more:
//     W 0x7FFF, D 0x80000000 | index), then the object body;
//   - an object written before: W object index (0x7FFF or more: W 0x7FFF,
//     D index), no body;
//   - a null object: W 0.
//
// Invariants:
//   1. Exactly one of IsStoring/IsLoading holds for the archive's life.
//   2. Storing: bytes between m_lpBufStart and m_lpBufCur are not yet in
//      the file.  Loading: bytes between m_lpBufCur and m_lpBufMax have been
//      read from the file but not yet consumed.
//   3. m_nMapCount is the next index to hand out (1 after construction);
//      m_loadArray[i] / m_storeMap hold what index i stands for.
//   4. After Close or Abort the archive has no file and must not be used.
// Errors throw CArchiveException* (reading past the data: endOfFile; bad
// records: badIndex, badClass, badSchema) or the file's CFileException*.
#ifndef FXARCHIVE_H
#define FXARCHIVE_H

#include "fxobject.h"
#include "fxstring.h"
#include "fxfile.h"

class CDocument;

class CArchive
{
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // pFile stays the caller's and must outlive the archive.  nBufSize is the
    // buffer's size in bytes (at least 128 are used); lpBuf, when given, is
    // a caller's buffer of that size.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Closes the archive unless bNoFlushOnDelete was given (then it only
    // lets go).  Failures while flushing are dropped: call Close to see them.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    // TRUE when a loading archive has consumed everything it buffered.
    BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
    CFile* GetFile() const { return m_pFile; }

    // The stored schema of the object being read (for VERSIONABLE_SCHEMA
    // classes); answers it once, then (UINT)-1 until the next object.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes.  Read answers how many it could read (fewer at the end).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffered bytes to the file (and flushes it).
    // Loading: gives back the unconsumed bytes by seeking the file back.
    void Flush();
    void Close();
    // Lets go of the file without flushing; ignores every failure.
    void Abort();

    // Object records (see the top of this file).  ReadObject answers the
    // object (null for a null record), of pClassRefRequested or a class
    // derived from it when that is given (else badClass).
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);

    // A class reference alone, in the same index sequence.  ReadClass
    // answers the class; when the record is an object reference instead it
    // answers null and puts the object's index into *pObTag (badIndex when
    // pObTag is null).  *pSchema receives the stored schema.
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                             UINT* pSchema = nullptr, DWORD* pObTag = nullptr);

    // Counts: W below 65535, else W 0xFFFF and D.
    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(short w);
    CArchive& operator<<(char ch);
    CArchive& operator<<(int i);        // also LONG
    CArchive& operator<<(unsigned u);   // also DWORD, UINT
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(short& w);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(int& i);
    CArchive& operator>>(unsigned& u);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);

    friend CArchive& operator<<(CArchive& ar, const CObject* pOb) { ar.WriteObject(pOb); return ar; }
    friend CArchive& operator>>(CArchive& ar, CObject*& pOb)
    {
        pOb = ar.ReadObject(nullptr);
        return ar;
    }
    friend CArchive& operator>>(CArchive& ar, const CObject*& pOb)
    {
        pOb = ar.ReadObject(nullptr);
        return ar;
    }

    // The document being stored or loaded, for objects that need it; the
    // archive only carries it.
    CDocument* m_pDocument;

protected:
    // Makes at least nBytes (<= buffer size) available at m_lpBufCur, reading
    // from the file; throws endOfFile when the file has fewer.
    void FillBuffer(UINT nBytes);
    // Makes room for nBytes at m_lpBufCur, writing the buffer out.
    void ReserveBuffer(UINT nBytes);
    void CheckStoring() const;
    void CheckLoading() const;
    // Next index of the shared sequence; badIndex when it would overflow.
    DWORD NextMapIndex();

    CFile* m_pFile;
    UINT m_nMode;
    BOOL m_bUserBuf;
    int m_nBufSize;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    UINT m_nObjectSchema;
    DWORD m_nMapCount;
    struct Maps;
    Maps* m_pMaps;  // store and load maps, made on first use
};

CArchive& AFXAPI operator<<(CArchive& ar, const CString& string);
CArchive& AFXAPI operator>>(CArchive& ar, CString& string);

#endif
