// Packing and unpacking of the console's job notification VARIANT (layout in
// welkjobnotify.h).
#include "welkjobnotify.h"

#include <string.h>

#include "fxwide.h"

namespace {

// Takes only the two 32-bit integer types; a VT_I2 or VT_R8 is refused, not converted. On false,
// `out` keeps its old value.
bool ReadNumber(const VARIANT& v, unsigned long& out)
{
    if (V_VT(&v) == VT_I4) {
        // Going through unsigned int keeps the 32 bits without sign extension should unsigned long
        // be wider: -16 reads as 0xFFFFFFF0, and -1 as 0xFFFFFFFF, which Unpack then refuses as a
        // job id.
        out = (unsigned long)(unsigned int)V_I4(&v);
        return true;
    }
    if (V_VT(&v) == VT_UI4) {
        out = (unsigned long)V_UI4(&v);
        return true;
    }
    return false;
}

bool ReadText(const VARIANT& v, std::string& out)
{
    if (V_VT(&v) != VT_BSTR)
        return false;
    out = FxBstrToNarrow(V_BSTR(&v));
    return true;
}

}  // namespace

HRESULT WelkPackJobNotification(VARIANT* out, unsigned long jobId, const char* date,
                                const char* node, unsigned long status, const char* output,
                                unsigned long error)
{
    // Comes before the first check so that every failure return leaves VT_EMPTY. It frees nothing
    // that `out` held before.
    VariantInit(out);
    if (jobId == WELK_INVALID_JOB_ID)
        return E_INVALIDARG;
    SAFEARRAY* sa = SafeArrayCreateVector(VT_VARIANT, 0, WELK_NOTIFY_ELEMENTS);
    if (!sa)
        return E_OUTOFMEMORY;

    VARIANT items[WELK_NOTIFY_ELEMENTS];
    // Gives each item a valid type, so that the clearing loop below can run over all of them
    // whatever has been filled.
    for (VARIANT& v : items)
        VariantInit(&v);
    const char* texts[] = {WELK_NOTIFY_TAG, date, node, output};
    // Element index for the text at the same position in `texts`: texts[2], the node, goes to
    // element 3.
    const int textIndex[] = {0, 2, 3, 5};
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        V_VT(&items[textIndex[i]]) = VT_BSTR;
        V_BSTR(&items[textIndex[i]]) = FxToBstr(texts[i]);
        // A failed allocation does not end the loop; the item stays a null BSTR, which
        // VariantClear accepts.
        ok = ok && V_BSTR(&items[textIndex[i]]) != nullptr;
    }
    V_VT(&items[1]) = VT_I4;
    V_I4(&items[1]) = (LONG)(unsigned int)jobId;
    V_VT(&items[4]) = VT_I4;
    V_I4(&items[4]) = (LONG)(unsigned int)status;
    V_VT(&items[6]) = VT_I4;
    V_I4(&items[6]) = (LONG)(unsigned int)error;

    for (LONG i = 0; ok && i < WELK_NOTIFY_ELEMENTS; ++i)
        ok = SUCCEEDED(SafeArrayPutElement(sa, &i, &items[i]));  // copies the element
    // Needed on success too: the array holds its own copies, so these BSTRs would otherwise leak.
    for (VARIANT& v : items)
        VariantClear(&v);
    if (!ok) {
        // Also frees the elements already copied into the array.
        SafeArrayDestroy(sa);
        return E_OUTOFMEMORY;
    }
    V_VT(out) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(out) = sa;
    return S_OK;
}

WelkJobNotifyUnpacker::WelkJobNotifyUnpacker(const VARIANT& notification)
    : m_jobId(WELK_INVALID_JOB_ID), m_status(0), m_error(0)
{
    // Unpack writes straight into the members, so a bad error element, for instance, is found only
    // after job id, date, node, status and output are set; the reset hides them.
    if (!Unpack(notification)) {
        m_jobId = WELK_INVALID_JOB_ID;
        m_status = m_error = 0;
        m_date.clear();
        m_node.clear();
        m_output.clear();
    }
}

// Fills the members from a well-formed notification; false (members in any
// state, reset by the caller) for a malformed one.
bool WelkJobNotifyUnpacker::Unpack(const VARIANT& notification)
{
    const VARIANT* v = &notification;
    // Follows one reference only; a reference to another reference fails the type test below.
    if (V_VT(v) == (VT_BYREF | VT_VARIANT)) {
        v = V_VARIANTREF(v);
        if (!v)
            return false;
    }
    if (V_VT(v) != (VT_ARRAY | VT_VARIANT) || !V_ARRAY(v))
        return false;
    SAFEARRAY* sa = V_ARRAY(v);
    LONG lower = 0, upper = -1;
    // The VARIANT's type says what the array holds, but only the array's
    // own element type makes copying its elements as VARIANTs safe.
    VARTYPE elements = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(sa, &elements)) || elements != VT_VARIANT)
        return false;
    // The read loop passes a single index running from 0 to 6, which fits only one dimension with
    // exactly these bounds; an array numbered 1 to 7 is refused.
    if (SafeArrayGetDim(sa) != 1 || FAILED(SafeArrayGetLBound(sa, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(sa, 1, &upper)) || lower != 0 ||
        upper != WELK_NOTIFY_ELEMENTS - 1)
        return false;

    VARIANT items[WELK_NOTIFY_ELEMENTS];
    for (VARIANT& item : items)
        VariantInit(&item);
    bool ok = true;
    for (LONG i = 0; ok && i < WELK_NOTIFY_ELEMENTS; ++i)
        ok = SUCCEEDED(SafeArrayGetElement(sa, &i, &items[i]));  // copies the element
    std::string tag;
    // Evaluation stops at the first mismatch, so no member is written unless the tag matches.
    ok = ok && ReadText(items[0], tag) && tag == WELK_NOTIFY_TAG && ReadNumber(items[1], m_jobId) &&
         ReadText(items[2], m_date) && ReadText(items[3], m_node) &&
         ReadNumber(items[4], m_status) && ReadText(items[5], m_output) &&
         ReadNumber(items[6], m_error) && m_jobId != WELK_INVALID_JOB_ID;
    // Runs for malformed input as well; items never read are still VT_EMPTY.
    for (VARIANT& item : items)
        VariantClear(&item);
    return ok;
}
