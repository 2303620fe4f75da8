// The unpacker under mutated notifications.  A notification is described
// as text (one header line, then one line per array element), the text is
// mutated, and the description is built into a real VARIANT: array or
// array by reference, its element type, lower bound and dimensions, and
// elements of the kinds a sender may put there (BSTRs with any bytes,
// null BSTRs, numbers of every width).  After every input the unpacker
// must agree with an independent reading of the description, and the
// VARIANT must be as it was before.
#include "qelfuzz.h"
#include "welkjobnotify.h"

#include "fxwide.h"

#include <stdlib.h>

#include <string>
#include <vector>

namespace {

struct Element {
    VARTYPE vt;
    long long number;
    std::string text;
    bool nullText;
};

struct Description {
    bool byRef = false;
    VARTYPE elementType = VT_VARIANT;
    long lowerBound = 0;
    int dims = 1;
    std::vector<Element> elements;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

long long Number(const std::string& text)
{
    return strtoll(text.c_str(), nullptr, 10);  // saturates; a NUL ends it
}

// Reads a description; every text reads as something, however mangled.
//   header:  "byref" or "plain", element type, lower bound, dimensions
//   element: "KIND:payload", KIND one of I4 UI4 I2 R8 BOOL EMPTY NULL BSTR NBSTR
Description Describe(const std::string& text)
{
    Description d;
    std::vector<std::string> lines = Lines(text);
    const std::string& header = lines[0];
    d.byRef = header.compare(0, 5, "byref") == 0;
    size_t at = header.find(' ');
    if (at != std::string::npos) {
        const char* p = header.c_str() + at;
        char* end = nullptr;
        long type = strtol(p, &end, 10);
        d.elementType = type == VT_I4 ? VT_I4 : type == VT_BSTR ? VT_BSTR : VT_VARIANT;
        d.lowerBound = strtol(end, &end, 10);
        d.dims = strtol(end, &end, 10) == 2 ? 2 : 1;
    }
    if (d.lowerBound < -1000 || d.lowerBound > 1000)
        d.lowerBound = d.lowerBound < 0 ? -1000 : 1000;
    for (size_t i = 1; i < lines.size() && d.elements.size() < 64; ++i) {
        const std::string& line = lines[i];
        size_t colon = line.find(':');
        std::string kind = line.substr(0, colon), payload = colon == std::string::npos ? "" : line.substr(colon + 1);
        Element e{VT_EMPTY, Number(payload), payload, false};
        if (kind == "I4") e.vt = VT_I4;
        else if (kind == "UI4") e.vt = VT_UI4;
        else if (kind == "I2") e.vt = VT_I2;
        else if (kind == "R8") e.vt = VT_R8;
        else if (kind == "BOOL") e.vt = VT_BOOL;
        else if (kind == "NULL") e.vt = VT_NULL;
        else if (kind == "BSTR") e.vt = VT_BSTR;
        else if (kind == "NBSTR") { e.vt = VT_BSTR; e.nullText = true; }
        d.elements.push_back(e);
    }
    return d;
}

// The text's bytes as a BSTR of the same length (embedded NULs kept).
BSTR MakeBstr(const std::string& text)
{
    int n = text.empty() ? 0 : MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    BSTR b = SysAllocStringLen(nullptr, UINT(n));
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), b, n);
    return b;
}

void MakeElement(const Element& e, VARIANT* v)
{
    VariantInit(v);
    V_VT(v) = e.vt;
    switch (e.vt) {
    case VT_I4: V_I4(v) = LONG(e.number); break;
    case VT_UI4: V_UI4(v) = ULONG(e.number); break;
    case VT_I2: V_I2(v) = SHORT(e.number); break;
    case VT_R8: V_R8(v) = double(e.number); break;
    case VT_BOOL: V_BOOL(v) = e.number ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_BSTR: V_BSTR(v) = e.nullText ? nullptr : MakeBstr(e.text); break;
    default: break;
    }
}

// The notification as a sender would hand it on; *holder is the VARIANT
// that owns the array (the answer itself or the one it refers to).
void Build(const Description& d, VARIANT* answer, VARIANT* holder)
{
    VariantInit(answer);
    VariantInit(holder);
    SAFEARRAYBOUND bounds[2] = {{ULONG(d.elements.size()), d.lowerBound}, {1, 0}};
    SAFEARRAY* sa = SafeArrayCreate(d.elementType, UINT(d.dims), bounds);
    ASSERT_NE(nullptr, sa);
    for (size_t i = 0; i < d.elements.size(); ++i) {
        LONG index[2] = {LONG(i) + d.lowerBound, 0};
        VARIANT item;
        MakeElement(d.elements[i], &item);
        if (d.elementType == VT_VARIANT) {
            SafeArrayPutElement(sa, index, &item);
        } else if (d.elementType == VT_I4) {
            LONG n = LONG(d.elements[i].number);
            SafeArrayPutElement(sa, index, &n);
        } else if (V_VT(&item) == VT_BSTR && V_BSTR(&item)) {
            SafeArrayPutElement(sa, index, V_BSTR(&item));
        }
        VariantClear(&item);
    }
    V_VT(holder) = VT_ARRAY | VT_VARIANT;  // whatever the array holds, as a careless sender says
    V_ARRAY(holder) = sa;
    if (d.byRef) {
        V_VT(answer) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(answer) = holder;
    } else {
        *answer = *holder;
        VariantInit(holder);
    }
}

// What the unpacker must answer, read from the description alone.
struct Expected {
    bool valid = false;
    unsigned long jobId = WELK_INVALID_JOB_ID, status = 0, error = 0;
    std::string date, node, output;
};

bool TakeNumber(const Element& e, unsigned long* out)
{
    if (e.vt == VT_I4)
        *out = (unsigned long)(unsigned int)LONG(e.number);
    else if (e.vt == VT_UI4)
        *out = (unsigned long)ULONG(e.number);
    else
        return false;
    return true;
}

bool TakeText(const Element& e, std::string* out)
{
    if (e.vt != VT_BSTR)
        return false;
    if (e.nullText) {
        out->clear();
        return true;
    }
    BSTR b = MakeBstr(e.text);
    *out = FxBstrToNarrow(b);
    SysFreeString(b);
    return true;
}

Expected Expect(const Description& d)
{
    Expected x;
    if (d.elementType != VT_VARIANT || d.dims != 1 || d.lowerBound != 0 || d.elements.size() != 7)
        return x;
    const std::vector<Element>& e = d.elements;
    std::string tag;
    bool ok = TakeText(e[0], &tag) && tag == WELK_NOTIFY_TAG && TakeNumber(e[1], &x.jobId) &&
              TakeText(e[2], &x.date) && TakeText(e[3], &x.node) && TakeNumber(e[4], &x.status) &&
              TakeText(e[5], &x.output) && TakeNumber(e[6], &x.error) && x.jobId != WELK_INVALID_JOB_ID;
    if (!ok)
        return Expected();
    x.valid = true;
    return x;
}

// The VARIANT's content as text, to show that unpacking left it alone.
std::string Snapshot(const VARIANT& v)
{
    const VARIANT* p = V_VT(&v) == (VT_BYREF | VT_VARIANT) ? V_VARIANTREF(&v) : &v;
    SAFEARRAY* sa = V_ARRAY(p);
    std::string out = std::to_string(V_VT(&v)) + "/" + std::to_string(V_VT(p)) + "/" +
                      std::to_string(SafeArrayGetDim(sa)) + "/" + std::to_string(sa->cbElements) + ":";
    size_t count = 1;
    for (UINT i = 0; i < sa->cDims; ++i)
        count *= sa->rgsabound[i].cElements;
    const unsigned char* data = static_cast<const unsigned char*>(sa->pvData);
    for (size_t i = 0; i < count * sa->cbElements; ++i)
        out += char(data[i]);
    if (sa->fFeatures & FADF_VARIANT) {
        const VARIANT* items = static_cast<const VARIANT*>(sa->pvData);
        for (size_t i = 0; i < count; ++i)
            if (V_VT(&items[i]) == VT_BSTR && V_BSTR(&items[i]))
                out += "|" + FxBstrToNarrow(V_BSTR(&items[i]));
    }
    return out;
}

std::string Text(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

const char kWithNul[] = "BSTR:Ardune home: /h1\r\nService = ONYX SID = onyx\r\n\0tail";

TEST(WelkFuzz, MutatedNotificationsUnpackAsTheirDescriptionSaysAndStayUntouched)
{
    const std::string tag = std::string("BSTR:") + WELK_NOTIFY_TAG;
    std::vector<std::string> corpus = {
        Text({"plain 12 0 1", tag, "I4:17", "BSTR:2026-12-26 10:00:00", "BSTR:alpha", "I4:2", "BSTR:", "I4:0"}),
        Text({"byref 12 0 1", tag, "UI4:4000000000", "BSTR:2026-12-26 10:00:01", "BSTR:beta", "I4:8",
              "BSTR:QEL-00148: The collection job is still running.\r\n", "I4:0"}),
        Text({"plain 12 0 1", tag, "I4:3", "NBSTR:", "BSTR:alpha", "UI4:5", "BSTR:The job script failed\r\n",
              "I4:1"}),
        Text({"plain 12 0 1", tag, "I4:9", "BSTR:2026-12-26 10:00:02", "BSTR:alpha", "I4:6",
              std::string(kWithNul, sizeof kWithNul - 1), "I4:0"}),
    };
    std::vector<std::string> tokens = {"\nI4:", "\nUI4:", "\nBSTR:", "\nNBSTR:", "\nI2:", "\nR8:", "\nBOOL:1",
                                       "\nEMPTY:", "\nNULL:", "byref ", "plain ", " 3 ", " 8 ", " 12 ", " 2",
                                       WELK_NOTIFY_TAG, "4294967295"};
    int valid = 0;
    int checked = qelfuzz::Run(corpus, tokens, qelfuzz::Rounds(3000), [&](const std::string& input) {
        Description d = Describe(input);
        VARIANT v, holder;
        Build(d, &v, &holder);
        if (testing::Test::HasFatalFailure())
            return;
        std::string before = Snapshot(v);
        Expected x = Expect(d);
        {
            WelkJobNotifyUnpacker u(v);
            valid += x.valid;
            EXPECT_EQ(x.jobId, u.GetJobID());
            EXPECT_EQ(x.status, u.GetStatus());
            EXPECT_EQ(x.error, u.GetError());
            // Date and node are C strings: they end at a NUL.
            EXPECT_STREQ(x.date.c_str(), u.GetDate());
            EXPECT_STREQ(x.node.c_str(), u.GetNode());
            EXPECT_EQ(x.output, std::string(u.GetOutput(), u.GetOutputLength()));
        }
        EXPECT_EQ(before, Snapshot(v)) << "the unpacker changed the notification it read";
        VariantClear(&v);
        VariantClear(&holder);
    });
    // The mutants reach both sides of the reader.
    EXPECT_GT(valid, corpus.size());
    EXPECT_LT(valid, checked);
}

}  // namespace
