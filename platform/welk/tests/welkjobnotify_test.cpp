// The notification VARIANT: what the packer writes comes back unchanged
// through the unpacker, the unpacker reads the forms a dispatch call may
// deliver, and every malformed VARIANT comes out as an invalid notification.
#include "qelgtest.h"
#include "welkjobnotify.h"

#include <functional>
#include <string>

namespace {

struct RoundTripCase {
    const char* id;
    unsigned long jobId;
    const char* date;
    const char* node;
    unsigned long status;
    std::string output;
    unsigned long error;
};

class WelkRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(WelkRoundTrip, UnpackGivesBackWhatWasPacked)
{
    const RoundTripCase& c = GetParam();
    VARIANT v;
    ASSERT_EQ(S_OK, WelkPackJobNotification(&v, c.jobId, c.date, c.node, c.status,
                                            c.output.c_str(), c.error));
    EXPECT_EQ(VT_ARRAY | VT_VARIANT, V_VT(&v));
    WelkJobNotifyUnpacker u(v);
    VariantClear(&v);  // the unpacker holds its own copies
    EXPECT_EQ(c.jobId, u.GetJobID());
    EXPECT_STREQ(c.date ? c.date : "", u.GetDate());
    EXPECT_STREQ(c.node ? c.node : "", u.GetNode());
    EXPECT_EQ(c.status, u.GetStatus());
    EXPECT_EQ(c.output, std::string(u.GetOutput()));
    EXPECT_EQ(c.error, u.GetError());
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, WelkRoundTrip,
    ::testing::Values(
        RoundTripCase{"started", 1, "2024-03-01 09:15:00", "alpha", WELK_STATUS_STARTED, "", 0},
        RoundTripCase{"intermediate-crlf", 17, "2024-03-01 09:15:02", "beta",
                      WELK_STATUS_INTERMEDIATE, "QEL-00158: The collection has completed.\r\n", 0},
        RoundTripCase{"null-texts", 2, nullptr, nullptr, WELK_STATUS_EXPIRED, "", 0},
        RoundTripCase{"highest-valid-id", 0xFFFFFFFEu, "d", "n", WELK_STATUS_COMPLETED, "x", 0},
        RoundTripCase{"error-code", 5, "d", "n", WELK_STATUS_FAILED, "no script", 0x80070002u},
        RoundTripCase{"long-output", 9, "d", "n", WELK_STATUS_COMPLETED,
                      std::string(200000, 'x') + "\r\nend", 0},
        RoundTripCase{"code-page-text", 3, "d", "n\xe9ud", WELK_STATUS_COMPLETED,
                      "caf\xe9 \xa3", 0}),
    [](const ::testing::TestParamInfo<RoundTripCase>& i) {
        std::string s = i.param.id;
        for (char& ch : s)
            if (ch == '-')
                ch = '_';
        return s;
    });

TEST(WelkPack, RefusesTheInvalidJobId)
{
    VARIANT v;
    EXPECT_EQ(E_INVALIDARG, WelkPackJobNotification(&v, WELK_INVALID_JOB_ID, "d", "n", 2, "", 0));
    EXPECT_EQ(VT_EMPTY, V_VT(&v));
}

// Builds the notification array from explicit elements, so each test can
// break one thing about it.
struct Elements {
    VARIANT item[WELK_NOTIFY_ELEMENTS];
    Elements()
    {
        const char* texts[] = {WELK_NOTIFY_TAG, nullptr, "2024-01-02 03:04:05", "alpha", nullptr,
                               "out", nullptr};
        for (int i = 0; i < WELK_NOTIFY_ELEMENTS; ++i) {
            VariantInit(&item[i]);
            if (texts[i]) {
                WCHAR w[64];
                MultiByteToWideChar(CP_ACP, 0, texts[i], -1, w, 64);
                V_VT(&item[i]) = VT_BSTR;
                V_BSTR(&item[i]) = SysAllocString(w);
            } else {
                V_VT(&item[i]) = VT_I4;
                V_I4(&item[i]) = 0;
            }
        }
        V_I4(&item[1]) = 42;
        V_I4(&item[4]) = WELK_STATUS_COMPLETED;
    }
    ~Elements()
    {
        for (VARIANT& v : item)
            VariantClear(&v);
    }
    // An array VARIANT of `count` elements from `lower` on, filled from
    // item[] as far as it reaches (the rest stay empty).
    VARIANT Array(LONG count = WELK_NOTIFY_ELEMENTS, LONG lower = 0) const
    {
        SAFEARRAY* sa = SafeArrayCreateVector(VT_VARIANT, lower, (ULONG)count);
        for (LONG i = 0; i < count && i < WELK_NOTIFY_ELEMENTS; ++i) {
            LONG at = lower + i;
            SafeArrayPutElement(sa, &at, const_cast<VARIANT*>(&item[i]));
        }
        VARIANT v;
        V_VT(&v) = VT_ARRAY | VT_VARIANT;
        V_ARRAY(&v) = sa;
        return v;
    }
};

void ExpectInvalid(const WelkJobNotifyUnpacker& u)
{
    EXPECT_EQ(WELK_INVALID_JOB_ID, u.GetJobID());
    EXPECT_EQ(0u, u.GetStatus());
    EXPECT_EQ(0u, u.GetError());
    EXPECT_STREQ("", u.GetDate());
    EXPECT_STREQ("", u.GetNode());
    EXPECT_STREQ("", u.GetOutput());
}

TEST(WelkUnpack, ReadsTheFormsADispatchCallMayDeliver)
{
    Elements e;
    // By reference, as a dispatch call with a VARIANT* argument passes it.
    VARIANT array = e.Array();
    VARIANT byRef;
    V_VT(&byRef) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&byRef) = &array;
    {
        WelkJobNotifyUnpacker u(byRef);
        EXPECT_EQ(42u, u.GetJobID());
        EXPECT_STREQ("alpha", u.GetNode());
    }
    VariantClear(&array);

    // Unsigned numbers and a null BSTR for an empty output.
    VariantClear(&e.item[1]);
    V_VT(&e.item[1]) = VT_UI4;
    V_UI4(&e.item[1]) = 0xFFFFFFF0u;
    VariantClear(&e.item[5]);
    V_VT(&e.item[5]) = VT_BSTR;
    V_BSTR(&e.item[5]) = nullptr;
    array = e.Array();
    {
        WelkJobNotifyUnpacker u(array);
        EXPECT_EQ(0xFFFFFFF0u, u.GetJobID());
        EXPECT_EQ((unsigned long)WELK_STATUS_COMPLETED, u.GetStatus());
        EXPECT_STREQ("", u.GetOutput());
        EXPECT_STREQ("2024-01-02 03:04:05", u.GetDate());
    }
    VariantClear(&array);
}

struct MalformedCase {
    const char* id;
    std::function<VARIANT(Elements&)> make;
};

VARIANT WithItem(Elements& e, int index, VARTYPE vt, LONG number)
{
    VariantClear(&e.item[index]);
    V_VT(&e.item[index]) = vt;
    V_I4(&e.item[index]) = number;
    return e.Array();
}

VARIANT WithText(Elements& e, int index, const WCHAR* text)
{
    VariantClear(&e.item[index]);
    V_VT(&e.item[index]) = VT_BSTR;
    V_BSTR(&e.item[index]) = SysAllocString(text);
    return e.Array();
}

TEST(WelkUnpack, MalformedNotificationsComeOutInvalid)
{
    static const WCHAR otherTag[] = {'Q', 'v', 'x', 'J', 'o', 'b', 'N', 'o', 't', 'i', 'f',
                                     'i', 'c', 'a', 't', 'i', 'o', 'n', '/', '2', 0};
    static const WCHAR numberText[] = {'4', '2', 0};
    const MalformedCase cases[] = {
        {"empty", [](Elements&) { VARIANT v; VariantInit(&v); return v; }},
        {"plain-number", [](Elements&) { VARIANT v; V_VT(&v) = VT_I4; V_I4(&v) = 42; return v; }},
        {"null-array", [](Elements&) { VARIANT v; V_VT(&v) = VT_ARRAY | VT_VARIANT; V_ARRAY(&v) = nullptr; return v; }},
        {"bstr-array",
         [](Elements&) {
             VARIANT v;
             V_VT(&v) = VT_ARRAY | VT_BSTR;
             V_ARRAY(&v) = SafeArrayCreateVector(VT_BSTR, 0, WELK_NOTIFY_ELEMENTS);
             return v;
         }},
        {"two-dimensions",
         [](Elements&) {
             SAFEARRAYBOUND b[2] = {{WELK_NOTIFY_ELEMENTS, 0}, {1, 0}};
             VARIANT v;
             V_VT(&v) = VT_ARRAY | VT_VARIANT;
             V_ARRAY(&v) = SafeArrayCreate(VT_VARIANT, 2, b);
             return v;
         }},
        {"six-elements", [](Elements& e) { return e.Array(6); }},
        {"eight-elements", [](Elements& e) { return e.Array(8); }},
        {"lower-bound-1", [](Elements& e) { return e.Array(WELK_NOTIFY_ELEMENTS, 1); }},
        {"other-tag", [](Elements& e) { return WithText(e, 0, otherTag); }},
        {"tag-is-number", [](Elements& e) { return WithItem(e, 0, VT_I4, 1); }},
        {"job-id-as-text", [](Elements& e) { return WithText(e, 1, numberText); }},
        {"job-id-as-short", [](Elements& e) { return WithItem(e, 1, VT_I2, 42); }},
        {"job-id-invalid", [](Elements& e) { return WithItem(e, 1, VT_I4, -1); }},
        {"date-as-number", [](Elements& e) { return WithItem(e, 2, VT_I4, 7); }},
        {"status-empty", [](Elements& e) { return WithItem(e, 4, VT_EMPTY, 0); }},
        {"output-as-number", [](Elements& e) { return WithItem(e, 5, VT_I4, 7); }},
        {"error-as-text", [](Elements& e) { return WithText(e, 6, numberText); }},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.id);
        Elements e;
        VARIANT v = c.make(e);
        WelkJobNotifyUnpacker u(v);
        ExpectInvalid(u);
        VariantClear(&v);
    }
}

}  // namespace

namespace {

BSTR WideCopy(const char* text)
{
    WCHAR wide[128];
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 128);
    return SysAllocString(wide);
}

// An array whose elements are not VARIANTs, though the VARIANT holding it
// says so: 16-byte DECIMALs laid out so that, copied as VARIANTs, they
// would read as a well-formed notification (the reserved word where the
// type is, the low half where the value is).  Only the array's own element
// type tells them apart; they must be refused, never copied.
TEST(WelkUnpack, RefusesAnArrayOfAnotherElementType)
{
    BSTR texts[] = {WideCopy(WELK_NOTIFY_TAG), WideCopy("2026-12-26 10:00:00"), WideCopy("alpha"),
                    WideCopy("QEL-00158: done")};
    const struct {
        USHORT type;
        ULONGLONG value;
    } looks[WELK_NOTIFY_ELEMENTS] = {
        {VT_BSTR, (ULONGLONG)(UINT_PTR)texts[0]}, {VT_I4, 42}, {VT_BSTR, (ULONGLONG)(UINT_PTR)texts[1]},
        {VT_BSTR, (ULONGLONG)(UINT_PTR)texts[2]}, {VT_I4, 6}, {VT_BSTR, (ULONGLONG)(UINT_PTR)texts[3]},
        {VT_I4, 0},
    };
    SAFEARRAY* sa = SafeArrayCreateVector(VT_DECIMAL, 0, WELK_NOTIFY_ELEMENTS);
    ASSERT_NE(nullptr, sa);
    for (LONG i = 0; i < WELK_NOTIFY_ELEMENTS; ++i) {
        DECIMAL d = {};
        d.wReserved = looks[i].type;
        d.Lo64 = looks[i].value;
        ASSERT_EQ(S_OK, SafeArrayPutElement(sa, &i, &d));
    }
    VARIANT v;
    V_VT(&v) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(&v) = sa;
    WelkJobNotifyUnpacker u(v);
    ExpectInvalid(u);
    SafeArrayDestroy(sa);
    // Copied as VARIANTs the texts would have been freed by the unpacker.
    if (u.GetJobID() == WELK_INVALID_JOB_ID)
        for (BSTR b : texts)
            SysFreeString(b);
}

}  // namespace

namespace {

// A NUL inside the output does not end it: its whole length is told, so
// that a reader of the C text can see that it was cut.
TEST(WelkUnpack, AnOutputWithANulKeepsItsWholeLength)
{
    VARIANT v;
    ASSERT_EQ(S_OK, WelkPackJobNotification(&v, 42, "2026-12-26 10:00:00", "alpha", 6, "x", 0));
    static const WCHAR output[] = {'a', 0, 'b'};
    VARIANT item;
    V_VT(&item) = VT_BSTR;
    V_BSTR(&item) = SysAllocStringLen(output, 3);
    LONG at = 5;
    ASSERT_EQ(S_OK, SafeArrayPutElement(V_ARRAY(&v), &at, &item));
    VariantClear(&item);
    WelkJobNotifyUnpacker u(v);
    EXPECT_EQ(42u, u.GetJobID());
    EXPECT_STREQ("a", u.GetOutput());
    EXPECT_EQ(3u, u.GetOutputLength());
    VariantClear(&v);
}

}  // namespace
