// CArchive: value and text forms, counts, object and class records with
// their shared index sequence, and the archive exceptions.  The chart
// document's classes are rebuilt here with their stored bodies, so the
// byte sequences are the ones that document's archives hold.
#include "qelgtest.h"
#include "fxcore.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// --- the chart document's stored classes, reduced to their bodies --------

class GVRQueryObject : public CObject
{
    DECLARE_SERIAL(GVRQueryObject)
public:
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(GVRQueryObject, CObject, 1)

class GVROperationObject : public CObject
{
    // The body is two texts and five DWORD-sized values, with no count in front of the values.
    // Changing the array's length therefore changes the stored format.
    DECLARE_SERIAL(GVROperationObject)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_strName << m_strText2;
            for (int v : m_values)
                ar << v;
        }
        else
        {
            ar >> m_strName >> m_strText2;
            for (int& v : m_values)
                ar >> v;
        }
    }
    CString m_strName;
    CString m_strText2;
    // These defaults show up in the expected bytes: AddOperation sets the first two values, and
    // the other three are stored as 0xFFFFFFFF.
    int m_values[5] = {0, 0, -1, -1, -1};
};
IMPLEMENT_SERIAL(GVROperationObject, CObject, 1)

class GVRSqlQueryObject : public GVRQueryObject
{
    DECLARE_SERIAL(GVRSqlQueryObject)
public:
    // The array holds bare pointers and does not free them. The query owns its operations, both
    // those added by AddOperation and those created while loading.
    ~GVRSqlQueryObject() override
    {
        for (int i = 0; i < m_operations.GetSize(); ++i)
            delete m_operations[i];
    }
    // The returned pointer is for further setup; the query keeps ownership.
    GVROperationObject* AddOperation(LPCSTR name, int v1, int v2)
    {
        GVROperationObject* pOp = new GVROperationObject;
        pOp->m_strName = name;
        pOp->m_values[0] = v1;
        pOp->m_values[1] = v2;
        m_operations.Add(pOp);
        return pOp;
    }
    void Serialize(CArchive& ar) override
    {
        // The operations come before the query's own fields in both directions. Their records thus
        // sit directly behind the query's class tag, and their index numbers follow the query's
        // own.
        m_operations.Serialize(ar);
        if (ar.IsStoring())
        {
            ar << (WORD)m_nId << m_nDetailQuery << m_nInstanceQuery << m_strObjectDetail
               << m_strInstanceDetail << m_strPreQuery << m_strTitle << m_strSql
               << (WORD)m_bSingleRow << (WORD)m_bRatio << m_nLabelColumn << (WORD)m_nRefresh
               << m_nKind << (WORD)m_nSwitch3 << (WORD)m_nSwitch1 << (WORD)m_nSwitch2
               << (WORD)m_bUserDefined;
        }
        else
        {
            // Receives the fields stored as WORDs, since reading straight into an int would take
            // four bytes instead of two. The values come back without a sign: a stored -1 would
            // return as 65535, so the fields with -1 as default are stored at full width.
            WORD w[8];
            ar >> w[0] >> m_nDetailQuery >> m_nInstanceQuery >> m_strObjectDetail >>
                m_strInstanceDetail >> m_strPreQuery >> m_strTitle >> m_strSql >> w[1] >> w[2] >>
                m_nLabelColumn >> w[3] >> m_nKind >> w[4] >> w[5] >> w[6] >> w[7];
            m_nId = w[0];
            m_bSingleRow = w[1];
            m_bRatio = w[2];
            m_nRefresh = w[3];
            // The third switch is stored ahead of the first and second. The order here has to
            // match the storing branch, not the numbering.
            m_nSwitch3 = w[4];
            m_nSwitch1 = w[5];
            m_nSwitch2 = w[6];
            m_bUserDefined = w[7];
        }
    }
    CObArray m_operations;
    int m_nId = 0;
    // Means that no query is set, and is stored as 0xFFFFFFFF.
    int m_nDetailQuery = -1;
    int m_nInstanceQuery = -1;
    CString m_strObjectDetail, m_strInstanceDetail, m_strPreQuery, m_strTitle, m_strSql;
    int m_bSingleRow = 0, m_bRatio = 0;
    int m_nLabelColumn = -1;
    int m_nRefresh = 0;
    int m_nKind = 0x40000;
    int m_nSwitch3 = 0, m_nSwitch1 = 1, m_nSwitch2 = 0;
    int m_bUserDefined = 1;
};
IMPLEMENT_SERIAL(GVRSqlQueryObject, GVRQueryObject, 1)

// --- classes of the index-sequence and schema cases -----------------------

class FxArchiveDot : public CObject
{
    // Has no body, so a stored object is nothing but its tag. That makes the offsets in the index
    // tests easy to compute.
    DECLARE_SERIAL(FxArchiveDot)
};
IMPLEMENT_SERIAL(FxArchiveDot, CObject, 1)

class FxArchiveMark : public CObject
{
    // A second class is needed so that a class, and not just an object, can receive an index that
    // no longer fits a short tag.
    DECLARE_SERIAL(FxArchiveMark)
};
IMPLEMENT_SERIAL(FxArchiveMark, CObject, 1)

class FxArchiveDynamicOnly : public CObject
{
    // Can be created by name but has no serial declaration, so an archive record naming it has to
    // be refused.
    DECLARE_DYNCREATE(FxArchiveDynamicOnly)
};
IMPLEMENT_DYNCREATE(FxArchiveDynamicOnly, CObject)

class FxArchiveVersioned : public CObject
{
    DECLARE_SERIAL(FxArchiveVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        // The schema is asked for inside Serialize, while the archive is loading this object;
        // after the load the archive answers -1.
        if (ar.IsLoading())
            m_nLoadedSchema = ar.GetObjectSchema();
    }
    UINT m_nLoadedSchema = 0;
};
// The flag allows older schemas to be loaded. It is not part of the stored number, which is just
// 2.
IMPLEMENT_SERIAL(FxArchiveVersioned, CObject, VERSIONABLE_SCHEMA | 2)

// --- byte helpers ----------------------------------------------------------

typedef std::vector<BYTE> Bytes;

// Builds expected archives: W, D, texts in the archive's CString form,
// class names.
class ByteBuilder
{
public:
    ByteBuilder& W(unsigned w)
    {
        // Low byte first; the cast drops the higher bits, so 0x8003 becomes 03 80.
        m_bytes.push_back((BYTE)w);
        m_bytes.push_back((BYTE)(w >> 8));
        return *this;
    }
    ByteBuilder& D(unsigned d)
    {
        // Low word first, which together with W gives little-endian order: 70000 is 0x11170 and
        // becomes 70 11 01 00.
        return W(d & 0xFFFF).W(d >> 16);
    }
    ByteBuilder& B(unsigned b)
    {
        m_bytes.push_back((BYTE)b);
        return *this;
    }
    ByteBuilder& Chars(const std::string& s)
    {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    ByteBuilder& S(const std::string& s)  // texts below 255 characters
    {
        // A length of 255 would put 0xFF here, which the archive reads as the mark of a longer
        // prefix.
        return B((unsigned)s.size()).Chars(s);
    }
    ByteBuilder& NewClass(const std::string& name, unsigned schema = 1)
    {
        // The tag 0xFFFF announces a class not seen before, followed by schema, name length and
        // the name without a terminating zero. The record does not carry the class's index; the
        // reader counts along.
        return W(0xFFFF).W(schema).W((unsigned)name.size()).Chars(name);
    }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Runs body on a storing archive over a memory file and returns the bytes written. The small
// buffer sizes used by some tests force several flushes.
template <class F>
Bytes Store(F body, int nBufSize = 4096)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, nBufSize);
        body(ar);
        // Flushes the buffer into the file. The length read below would otherwise miss the bytes
        // still waiting in the archive.
        ar.Close();
    }
    Bytes bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// A memory file holding bytes, for an archive to load from.
class LoadFile : public CMemFile
{
public:
    explicit LoadFile(const Bytes& bytes) : CMemFile(1024)
    {
        if (!bytes.empty())
            Write(bytes.data(), (UINT)bytes.size());
        // Writing leaves the position at the end, where an archive would find nothing to load.
        SeekToBegin();
    }
};

// Turns bytes into text, so that a failed comparison prints both sequences readably.
std::string Hex(const Bytes& bytes, size_t nFirst = 0, size_t nCount = SIZE_MAX)
{
    std::string s;
    char buf[4];
    // Compares the distance instead of adding, because nFirst + nCount would wrap around with the
    // default SIZE_MAX.
    for (size_t i = nFirst; i < bytes.size() && i - nFirst < nCount; ++i)
    {
        snprintf(buf, sizeof buf, "%02X ", bytes[i]);
        s += buf;
    }
    return s;
}

Bytes Sub(const Bytes& bytes, size_t nFirst, size_t nCount)
{
    // The end is cut to the available bytes, but nFirst has to lie within them.
    return Bytes(bytes.begin() + nFirst, bytes.begin() + std::min(bytes.size(), nFirst + nCount));
}

// The operation and query bodies, as the document stores them.
void AddOperationBody(ByteBuilder& b, const std::string& name, int v1, int v2)
{
    // The three closing values are the -1 defaults that AddOperation leaves alone.
    b.S(name).S("").D((unsigned)v1).D((unsigned)v2).D(0xFFFFFFFF).D(0xFFFFFFFF).D(0xFFFFFFFF);
}

void AddQueryFields(ByteBuilder& b, unsigned id, const std::string& title, const std::string& sql)
{
    b.W(id).D(0xFFFFFFFF).D(0xFFFFFFFF).S("").S("").S("").S(title).S(sql);
    // In stored order: single row, ratio, label column, refresh, kind, switches 3, 1 and 2, and
    // the user-defined flag. These are the defaults of the class, so the helper fits only queries
    // that change nothing but id, title and sql.
    b.W(0).W(0).D(0xFFFFFFFF).W(0).D(0x40000).W(0).W(1).W(0).W(1);
}

std::unique_ptr<GVRSqlQueryObject> MakeQuery(int id, LPCSTR title, LPCSTR sql)
{
    std::unique_ptr<GVRSqlQueryObject> pQuery(new GVRSqlQueryObject);
    pQuery->m_nId = id;
    pQuery->m_strTitle = title;
    pQuery->m_strSql = sql;
    return pQuery;
}

}  // namespace

TEST(CArchive, DocumentWithoutEntriesIsSixZeroBytes)
{
    // The three words are empty counts, and an empty part adds nothing after its count.
    Bytes bytes = Store([](CArchive& ar) { ar << (WORD)0 << (WORD)0 << (WORD)0; });
    EXPECT_EQ((Bytes{0, 0, 0, 0, 0, 0}), bytes);
}

TEST(CArchive, QueryRecordsShareOneIndexSequenceWithTheirOperations)
{
    std::unique_ptr<GVRSqlQueryObject> pFirst = MakeQuery(70, "Users", "select 1");
    pFirst->AddOperation("Name", 0, 0);
    pFirst->AddOperation("Count", 0, 1);
    std::unique_ptr<GVRSqlQueryObject> pSecond = MakeQuery(71, "Locks", "select 2");
    pSecond->AddOperation("Lock", 4, 2);

    // The operations are not written here; each query's Serialize writes its own into the same
    // archive, which is why they share one numbering.
    Bytes bytes = Store([&](CArchive& ar) {
        ar << (WORD)2;
        ar << pFirst.get() << pSecond.get();
        ar << (WORD)0 << (WORD)0;
    });

    ByteBuilder expected;
    expected.W(2);
    // First query: new class (index 1), the query (2), two operations:
    // new class (3) with the first (4), then class 3 again for the second (5).
    expected.NewClass("GVRSqlQueryObject").W(2).NewClass("GVROperationObject");
    AddOperationBody(expected, "Name", 0, 0);
    // 0x8000 marks a reference to a known class and the low bits are its index, here 3. The object
    // that follows takes the next index without its number being written.
    expected.W(0x8003);
    AddOperationBody(expected, "Count", 0, 1);
    AddQueryFields(expected, 70, "Users", "select 1");
    // Second query: class 1 again (query 6), its operation class 3 (7).
    expected.W(0x8001).W(1).W(0x8003);
    AddOperationBody(expected, "Lock", 4, 2);
    AddQueryFields(expected, 71, "Locks", "select 2");
    expected.W(0).W(0);
    EXPECT_EQ(Hex(expected.bytes()), Hex(bytes));

    // The literal openings of the records.
    const BYTE queryOpening[] = {0x02, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x11, 0x00};
    // The count 2, the new-class tag, schema 1 and the name length 0x11, which is 17. The name
    // fills offsets 8 to 24, so the query's body starts at 25.
    EXPECT_EQ(Bytes(queryOpening, queryOpening + 8), Sub(bytes, 0, 8));
    EXPECT_EQ("GVRSqlQueryObject", std::string(bytes.begin() + 8, bytes.begin() + 25));
    // The leading 2 is now the operation count of the first query, and 0x12 is the 18 characters
    // of the class name.
    const BYTE opOpening[] = {0x02, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x12, 0x00};
    EXPECT_EQ(Bytes(opOpening, opOpening + 8), Sub(bytes, 25, 8));
    EXPECT_EQ("GVROperationObject", std::string(bytes.begin() + 33, bytes.begin() + 51));
    // The first operation's body starts at 51 and takes 26 bytes, so the reference to class 3 is
    // expected at 77.
    size_t nFirstOpBody = 5 + 1 + 20;  // "Name", "", five D
    EXPECT_EQ((Bytes{0x03, 0x80}), Sub(bytes, 51 + nFirstOpBody, 2));

    // Loading answers equal objects, of the class the record names.
    LoadFile file(bytes);
    CArchive ar(&file, CArchive::load);
    WORD nQueries;
    ar >> nQueries;
    ASSERT_EQ(2, nQueries);
    std::unique_ptr<CObject> pLoaded[2];
    // The base class is given as the required one, so a derived class in the record is accepted
    // and created as itself.
    for (auto& p : pLoaded)
        p.reset(ar.ReadObject(RUNTIME_CLASS(GVRQueryObject)));
    ASSERT_TRUE(pLoaded[0]->IsKindOf(RUNTIME_CLASS(GVRSqlQueryObject)));
    auto* pQuery = static_cast<GVRSqlQueryObject*>(pLoaded[0].get());
    EXPECT_EQ(70, pQuery->m_nId);
    EXPECT_STREQ("Users", (LPCSTR)pQuery->m_strTitle);
    EXPECT_STREQ("select 1", (LPCSTR)pQuery->m_strSql);
    EXPECT_EQ(-1, pQuery->m_nDetailQuery);
    EXPECT_EQ(0x40000, pQuery->m_nKind);
    ASSERT_EQ(2, pQuery->m_operations.GetSize());
    auto* pOp = static_cast<GVROperationObject*>(pQuery->m_operations[1]);
    EXPECT_STREQ("Count", (LPCSTR)pOp->m_strName);
    EXPECT_EQ(1, pOp->m_values[1]);
    EXPECT_EQ(-1, pOp->m_values[4]);
    auto* pQuery2 = static_cast<GVRSqlQueryObject*>(pLoaded[1].get());
    EXPECT_EQ(71, pQuery2->m_nId);
    ASSERT_EQ(1, pQuery2->m_operations.GetSize());
    EXPECT_EQ(4, static_cast<GVROperationObject*>(pQuery2->m_operations[0])->m_values[0]);
    WORD nCharts, nWindows;
    ar >> nCharts >> nWindows;
    EXPECT_EQ(0, nCharts + nWindows);
    // Nothing is left over, so loading consumed exactly what storing produced.
    EXPECT_TRUE(ar.IsBufferEmpty());
}

TEST(CArchive, IndicesFrom0x7FFFUseTheEscape)
{
    // Class 1 and objects 2 .. 0x7FFE fill the short tags.
    const int nDots = 0x7FFD;
    std::unique_ptr<FxArchiveDot[]> dots(new FxArchiveDot[nDots]);
    FxArchiveMark mark1, mark2;
    FxArchiveDot extraDot;
    Bytes bytes = Store([&](CArchive& ar) {
        for (int i = 0; i < nDots; ++i)
            ar << &dots[i];
        ar << &mark1;     // new class 0x7FFF, object 0x8000
        ar << &mark2;     // class 0x7FFF again, object 0x8001
        ar << &mark1;     // object 0x8000 again
        ar << &dots[0];   // object 2 again
        ar << &extraDot;  // class 1 again, object 0x8002
        ar << (CObject*)nullptr;
    });

    // The first dot brings the class record of 6 bytes plus a 12-character name. The others take
    // two bytes each, so the records of interest start at 18 + 2 * 32764 = 65546.
    size_t nDotBytes = 6 + 12 + 2 * (nDots - 1);
    // The second dot sits at offset 18 and must be a plain reference to class 1, which confirms
    // the size assumed for the first.
    ASSERT_EQ(0x8001u, (unsigned)Sub(bytes, 18, 2)[0] | (unsigned)Sub(bytes, 18, 2)[1] << 8);
    ByteBuilder tail;
    tail.NewClass("FxArchiveMark");
    // After the escape word comes a DWORD whose top bit marks a class: 0x80007FFF is class 0x7FFF.
    tail.W(0x7FFF).D(0x80007FFF);
    // Without the top bit the DWORD names an object, here the first mark.
    tail.W(0x7FFF).D(0x00008000);
    // Older indices keep their short form even after the escape has been used, for objects as well
    // as for classes.
    tail.W(0x0002);
    tail.W(0x8001);
    tail.W(0);
    EXPECT_EQ(Hex(tail.bytes()), Hex(bytes, nDotBytes));

    // Loading resolves the escaped class and object references.
    LoadFile file(bytes);
    CArchive ar(&file, CArchive::load);
    // Takes the objects that are created by loading. Repeated references answer a pointer already
    // in here and must not be added again, or it would be deleted twice.
    std::vector<std::unique_ptr<CObject>> owned;
    CObject* pFirstDot = nullptr;
    for (int i = 0; i < nDots; ++i)
    {
        CObject* pOb = ar.ReadObject(RUNTIME_CLASS(FxArchiveDot));
        owned.emplace_back(pOb);
        if (i == 0)
            pFirstDot = pOb;
    }
    // Passing no class accepts whatever the record names.
    CObject* pMark1 = ar.ReadObject(nullptr);
    owned.emplace_back(pMark1);
    CObject* pMark2 = ar.ReadObject(nullptr);
    owned.emplace_back(pMark2);
    EXPECT_TRUE(pMark2->IsKindOf(RUNTIME_CLASS(FxArchiveMark)));
    EXPECT_NE(pMark1, pMark2);
    // A reference has to give back the same object, not an equal copy.
    EXPECT_EQ(pMark1, ar.ReadObject(RUNTIME_CLASS(FxArchiveMark)));
    EXPECT_EQ(pFirstDot, ar.ReadObject(nullptr));
    CObject* pExtra = ar.ReadObject(nullptr);
    owned.emplace_back(pExtra);
    EXPECT_TRUE(pExtra->IsKindOf(RUNTIME_CLASS(FxArchiveDot)));
    EXPECT_EQ(nullptr, ar.ReadObject(nullptr));
}

TEST(CArchive, CountsAbove65534TakeTheLongForm)
{
    struct Case
    {
        const char* id;
        DWORD count;
        Bytes expected;
    };
    // 0xFFFF in the short form announces a DWORD, so 65535 itself already needs the long one: two
    // bytes of mark and four of value.
    const Case cases[] = {
        {"zero", 0, {0x00, 0x00}},
        {"largest-short", 65534, {0xFE, 0xFF}},
        {"first-long", 65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {"long", 70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        Bytes bytes = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(Hex(c.expected), Hex(bytes));
        LoadFile file(bytes);
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(c.count, ar.ReadCount());
    }

    // An array of 65535 operations is counted the long way.
    CObArray operations;
    // The new slots are null pointers, and each is stored as a zero tag of two bytes. With the 6
    // bytes of the count that makes 131076.
    operations.SetSize(65535);
    Bytes bytes = Store([&](CArchive& ar) { operations.Serialize(ar); });
    ASSERT_EQ(6u + 2u * 65535u, bytes.size());
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}), Sub(bytes, 0, 6));
    LoadFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CObArray loaded;
    loaded.Serialize(ar);
    EXPECT_EQ(65535, loaded.GetSize());
    EXPECT_EQ(nullptr, loaded[65534]);
}

TEST(CArchive, TextLengthPrefixForms)
{
    struct Case
    {
        const char* id;
        int nLength;
        Bytes prefix;
    };
    // The prefix grows from a byte to a word to a DWORD, each step announced by an all-ones value
    // in the smaller form. The word 0xFFFE is not used as a length either, so that length already
    // takes the DWORD.
    const Case cases[] = {
        {"empty", 0, {0x00}},
        {"one-byte", 254, {0xFE}},
        {"word-from-255", 255, {0xFF, 0xFF, 0x00}},
        {"largest-word", 0xFFFD, {0xFF, 0xFD, 0xFF}},
        {"dword-from-0xFFFE", 0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {"dword", 70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        CString text;
        // Letters repeat every 26 characters, which does not divide the 128-byte buffer used
        // below. A buffer-sized block lost or read twice would therefore change the text.
        for (int i = 0; i < c.nLength; ++i)
            text += (char)('a' + i % 26);
        Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(c.prefix.size() + c.nLength, bytes.size());
        EXPECT_EQ(Hex(c.prefix), Hex(Sub(bytes, 0, c.prefix.size())));
        LoadFile file(bytes);
        // Much smaller than the long texts, so one read has to run across many refills.
        CArchive ar(&file, CArchive::load, 128);
        // Starts with content to show that loading replaces it, also when the stored text is
        // empty.
        CString loaded("old");
        ar >> loaded;
        EXPECT_TRUE(loaded == text);
    }
}

TEST(CArchive, ValuesAreLittleEndianAndReadingPastTheEndThrows)
{
    Bytes bytes = Store([](CArchive& ar) {
        ar << (BYTE)0x12 << (WORD)0x3456 << (short)-2 << 'A' << (LONG)-1 << (DWORD)0x89ABCDEF
           << 1.5f << -2.25;
    });
    ByteBuilder expected;
    // The short -2 is 0xFFFE, the char takes a single byte, and 1.5f has the bit pattern
    // 0x3FC00000.
    expected.B(0x12).W(0x3456).W(0xFFFE).B('A').D(0xFFFFFFFF).D(0x89ABCDEF).D(0x3FC00000);
    // The double -2.25 is 0xC002000000000000, stored with its low half first.
    expected.D(0).D(0xC0020000);
    EXPECT_EQ(Hex(expected.bytes()), Hex(bytes));

    LoadFile file(bytes);
    CArchive ar(&file, CArchive::load);
    BYTE by;
    WORD w;
    short sh;
    char ch;
    LONG l;
    DWORD dw;
    float f;
    double d;
    ar >> by >> w >> sh >> ch >> l >> dw >> f >> d;
    EXPECT_EQ(0x12, by);
    EXPECT_EQ(0x3456, w);
    EXPECT_EQ(-2, sh);
    EXPECT_EQ('A', ch);
    EXPECT_EQ(-1, l);
    EXPECT_EQ(0x89ABCDEFu, dw);
    EXPECT_EQ(1.5f, f);
    EXPECT_EQ(-2.25, d);
    try
    {
        // The values above used up the archive, so even two more bytes are too many.
        ar >> w;
        ADD_FAILURE() << "reading past the end must throw";
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(CArchiveException::endOfFile, e->m_cause);
        // Archive exceptions are thrown as pointers, and the catching code has to free them.
        e->Delete();
    }
}

TEST(CArchive, BadRecordsRaiseTheirCause)
{
    struct Case
    {
        const char* id;
        Bytes bytes;
        int nCause;
    };
    // Returns the builder by value, since NewClass answers a reference to a temporary that ends
    // with the lambda.
    auto record = [](const std::string& name, unsigned schema = 1) {
        return ByteBuilder().NewClass(name, schema);
    };
    ByteBuilder operation = record("GVROperationObject");
    // The record is complete and valid, so the refusal can come only from the class not being
    // derived from the required one.
    AddOperationBody(operation, "x", 0, 0);
    // In the two cases that mix up the kinds, the valid first record takes index 1 for the class
    // and 2 for the object. The tag 0x8002 then asks for a class where the object stands, and
    // 0x0001 for an object where the class stands.
    const Case cases[] = {
        {"unknown-class-name", record("Nope!").bytes(), CArchiveException::badClass},
        {"class-name-too-long", record(std::string(200, 'A')).bytes(), CArchiveException::badClass},
        {"class-not-storable", record("FxArchiveDynamicOnly").bytes(), CArchiveException::badClass},
        {"class-not-the-required-one", operation.bytes(), CArchiveException::badClass},
        {"wrong-schema", record("GVRSqlQueryObject", 2).bytes(), CArchiveException::badSchema},
        {"class-index-never-read", ByteBuilder().W(0x8005).bytes(), CArchiveException::badIndex},
        {"class-index-zero", ByteBuilder().W(0x8000).bytes(), CArchiveException::badIndex},
        {"object-index-never-read", ByteBuilder().W(0x0003).bytes(), CArchiveException::badIndex},
        {"big-class-index-never-read", ByteBuilder().W(0x7FFF).D(0x80008000).bytes(),
         CArchiveException::badIndex},
        {"big-object-index-never-read", ByteBuilder().W(0x7FFF).D(0x00008000).bytes(),
         CArchiveException::badIndex},
        {"class-index-names-an-object", record("GVRQueryObject").W(0x8002).bytes(),
         CArchiveException::badIndex},
        {"object-index-names-a-class", record("GVRQueryObject").W(0x0001).bytes(),
         CArchiveException::badIndex},
        {"empty", Bytes{}, CArchiveException::endOfFile},
        {"truncated-tag", Bytes{0xFF}, CArchiveException::endOfFile},
        {"truncated-class-name", ByteBuilder().W(0xFFFF).W(1).W(17).Chars("GVRSql").bytes(),
         CArchiveException::endOfFile},
        {"truncated-body",
         ByteBuilder().NewClass("GVRSqlQueryObject").W(1).NewClass("GVROperationObject").S("x").bytes(),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        LoadFile file(c.bytes);
        CArchive ar(&file, CArchive::load);
        // Declared outside the try block, so objects loaded before the failure are still freed.
        std::vector<std::unique_ptr<CObject>> owned;
        int nCause = -1;
        try
        {
            // Some cases begin with a good record and fail at the second read. A case that never
            // throws leaves the cause at -1 and fails the comparison.
            for (int i = 0; i < 4; ++i)
                owned.emplace_back(ar.ReadObject(RUNTIME_CLASS(GVRQueryObject)));
        }
        catch (CArchiveException* e)
        {
            nCause = e->m_cause;
            char message[256];
            EXPECT_TRUE(e->GetErrorMessage(message, sizeof message));
            e->Delete();
        }
        EXPECT_EQ(c.nCause, nCause);
        owned.clear();
    }

    // An object reference where only a class may stand.
    LoadFile file(ByteBuilder().W(0).bytes());
    CArchive ar(&file, CArchive::load);
    try
    {
        ar.ReadClass();
        ADD_FAILURE() << "an object tag without pObTag must throw";
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(CArchiveException::badIndex, e->m_cause);
        e->Delete();
    }
}

TEST(CArchive, ClassRecordsAloneAndVersionableSchemas)
{
    Bytes bytes = Store([](CArchive& ar) {
        // Class records enter the same table as those written with objects, so the second call is
        // just a reference to index 1.
        ar.WriteClass(RUNTIME_CLASS(FxArchiveDot));
        ar.WriteClass(RUNTIME_CLASS(FxArchiveDot));
        FxArchiveVersioned v;
        ar << &v;
    });
    EXPECT_EQ(Hex(ByteBuilder().NewClass("FxArchiveDot").W(0x8001).NewClass("FxArchiveVersioned", 2).bytes()),
              Hex(bytes));

    // A versionable class reads an older schema and tells which one.
    Bytes older = ByteBuilder().NewClass("FxArchiveVersioned", 1).W(0x8001).bytes();
    LoadFile file(older);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> p1(ar.ReadObject(RUNTIME_CLASS(FxArchiveVersioned)));
    std::unique_ptr<CObject> p2(ar.ReadObject(RUNTIME_CLASS(FxArchiveVersioned)));
    // The loaded object saw schema 1, the number in the record, and not the 2 its class declares.
    EXPECT_EQ(1u, static_cast<FxArchiveVersioned*>(p1.get())->m_nLoadedSchema);
    // The second object's tag carries no schema, so the archive has to remember it with the class.
    EXPECT_EQ(1u, static_cast<FxArchiveVersioned*>(p2.get())->m_nLoadedSchema);
    EXPECT_EQ((UINT)-1, ar.GetObjectSchema());

    LoadFile classes(ByteBuilder().NewClass("FxArchiveDot").W(0x8001).W(0x0001).bytes());
    CArchive arClasses(&classes, CArchive::load);
    // Starts at 0, so that a 1 afterwards proves the call filled it in.
    UINT nSchema = 0;
    EXPECT_EQ(RUNTIME_CLASS(FxArchiveDot), arClasses.ReadClass(nullptr, &nSchema));
    EXPECT_EQ(1u, nSchema);
    EXPECT_EQ(RUNTIME_CLASS(FxArchiveDot), arClasses.ReadClass(RUNTIME_CLASS(CObject)));
    DWORD dwObTag = 0;
    // An object tag gives no class; its number is handed back through the last argument. It is not
    // looked up, as index 1 is a class in this archive.
    EXPECT_EQ(nullptr, arClasses.ReadClass(nullptr, nullptr, &dwObTag));
    EXPECT_EQ(1u, dwObTag);
}

TEST(CArchive, ContainersRoundTripWithSharedObjects)
{
    // Lives on the stack, which works because the list keeps pointers and does not delete them.
    GVROperationObject op;
    op.m_strName = "shared";
    CObList list;
    list.AddTail(&op);
    list.AddTail((CObject*)nullptr);
    list.AddTail(&op);
    CStringList strings;
    strings.AddTail("one");
    strings.AddTail("");
    CStringArray texts;
    texts.Add("x");
    CWordArray words;
    words.Add(0xFFFF);
    words.Add(1);
    CDWordArray dwords;
    dwords.Add(0x80000000);
    Bytes bytes = Store([&](CArchive& ar) {
        list.Serialize(ar);
        strings.Serialize(ar);
        texts.Serialize(ar);
        words.Serialize(ar);
        dwords.Serialize(ar);
    });
    ByteBuilder expected;
    expected.W(3).NewClass("GVROperationObject");
    AddOperationBody(expected, "shared", 0, 0);
    // The zero is the null entry. The 2 refers back to the shared operation, whose class took
    // index 1.
    expected.W(0).W(2);
    // Strings and plain numbers carry a count but no tags, so they use up no indices.
    expected.W(2).S("one").S("").W(1).S("x").W(2).W(0xFFFF).W(1).W(1).D(0x80000000);
    EXPECT_EQ(Hex(expected.bytes()), Hex(bytes));

    LoadFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CObList loadedList;
    CStringList loadedStrings;
    CStringArray loadedTexts;
    CWordArray loadedWords;
    CDWordArray loadedDwords;
    loadedList.Serialize(ar);
    loadedStrings.Serialize(ar);
    loadedTexts.Serialize(ar);
    loadedWords.Serialize(ar);
    loadedDwords.Serialize(ar);
    ASSERT_EQ(3, loadedList.GetCount());
    // Head and tail are one object, so a single owner is enough; owning both would delete it
    // twice.
    std::unique_ptr<CObject> pShared(loadedList.GetHead());
    EXPECT_EQ(pShared.get(), loadedList.GetTail());
    EXPECT_EQ(nullptr, loadedList.GetAt(loadedList.FindIndex(1)));
    EXPECT_STREQ("shared", (LPCSTR)static_cast<GVROperationObject*>(pShared.get())->m_strName);
    EXPECT_EQ(2, loadedStrings.GetCount());
    EXPECT_STREQ("one", (LPCSTR)loadedStrings.GetHead());
    EXPECT_STREQ("x", (LPCSTR)loadedTexts[0]);
    EXPECT_EQ(0xFFFF, loadedWords[0]);
    EXPECT_EQ(0x80000000u, loadedDwords[0]);
}

TEST(CArchive, SmallBuffersModesAndGivingBackTheReadAhead)
{
    // Data much larger than the buffer, both ways.
    Bytes bytes = Store(
        [](CArchive& ar) {
            // 2000 bytes pass through a buffer of 128, which holds 64 words at a time.
            for (int i = 0; i < 1000; ++i)
                ar << (WORD)i;
        },
        128);
    ASSERT_EQ(2000u, bytes.size());
    {
        LoadFile file(bytes);
        CArchive ar(&file, CArchive::load, 128);
        for (int i = 0; i < 1000; ++i)
        {
            WORD w;
            ar >> w;
            ASSERT_EQ(i, w);
        }
        std::vector<BYTE> rest(10);
        // Read reports the number of bytes it got, here 0, where the extraction operators throw at
        // the end of the data.
        EXPECT_EQ(0u, ar.Read(rest.data(), 10));
    }
    {
        // Closing a loading archive leaves the file just after what was read.
        LoadFile file(bytes);
        CArchive ar(&file, CArchive::load, 128);
        WORD w;
        ar >> w;
        EXPECT_TRUE(ar.IsLoading());
        EXPECT_FALSE(ar.IsStoring());
        // The archive reads ahead into its buffer, so the file may stand well beyond the two bytes
        // taken. Close moves it back, so that other code can continue from there.
        ar.Close();
        EXPECT_EQ(2u, file.GetPosition());
    }

    struct Case
    {
        const char* id;
        UINT nMode;
        int nCause;
    };
    const Case cases[] = {
        {"store-into-loading", CArchive::load, CArchiveException::readOnly},
        {"load-from-storing", CArchive::store, CArchiveException::writeOnly},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The same filled file serves both cases, so the refusal depends on the archive's mode and
        // not on missing data.
        LoadFile file(bytes);
        CArchive ar(&file, c.nMode);
        int nCause = -1;
        try
        {
            // Each archive is used against its mode: a storing operator on a loading archive, and
            // a count read from a storing one.
            if (c.nMode == CArchive::load)
                ar << (WORD)1;
            else
                ar.ReadCount();
        }
        catch (CArchiveException* e)
        {
            nCause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(c.nCause, nCause);
    }
}
