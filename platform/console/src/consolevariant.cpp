// VARIANT and BSTR helpers of the console's automation objects
// (consolevariant.h).
#include "consolevariant.h"

namespace {

// One element of an array of BSTR or of VARIANT at `indices`, as text.
bool ElementText(SAFEARRAY* sa, VARTYPE vt, LONG* indices, std::string* text)
{
    if (vt == VT_BSTR) {
        // SafeArrayGetElement hands out a copy of the BSTR, which is freed here once converted.
        BSTR b = nullptr;
        if (FAILED(SafeArrayGetElement(sa, indices, &b)))
            return false;
        *text = FxBstrToNarrow(b);
        SysFreeString(b);
        return true;
    }
    VARIANT e;
    VariantInit(&e);
    if (FAILED(SafeArrayGetElement(sa, indices, &e)))
        return false;
    // An element of another type, a number for instance, is refused and not converted. The copy is
    // cleared either way, since it may own memory.
    bool ok = V_VT(&e) == VT_BSTR;
    if (ok)
        *text = FxBstrToNarrow(V_BSTR(&e));
    VariantClear(&e);
    return ok;
}

// The array of a VARIANT holding an array of BSTR or of VARIANT, directly
// or by reference; null for anything else.
SAFEARRAY* TextArray(const VARIANT& arg, VARTYPE* vt)
{
    const VARIANT* v = VariantTarget(&arg);
    if (!v)
        return nullptr;
    // Removing both flags leaves the element type: VT_ARRAY | VT_BYREF | VT_BSTR becomes VT_BSTR.
    VARTYPE kind = V_VT(v) & ~(VT_ARRAY | VT_BYREF);
    if (!(V_VT(v) & VT_ARRAY) || (kind != VT_BSTR && kind != VT_VARIANT))
        return nullptr;
    // The result may be null, and callers must test it. The array still belongs to the argument,
    // so it is not to be destroyed.
    SAFEARRAY* sa = (V_VT(v) & VT_BYREF) ? (V_ARRAYREF(v) ? *V_ARRAYREF(v) : nullptr) : V_ARRAY(v);
    *vt = kind;
    return sa;
}

}  // namespace

const VARIANT* VariantTarget(const VARIANT* v)
{
    // The comparison is exact: a reference to an array of VARIANTs also carries VT_ARRAY and is
    // returned as it is, for TextArray to resolve.
    if (v && V_VT(v) == (VT_BYREF | VT_VARIANT))
        return V_VARIANTREF(v);
    return v;
}

bool ArgText(const VARIANT& arg, std::string* text)
{
    const VARIANT* v = VariantTarget(&arg);
    if (!v)
        return false;
    switch (V_VT(v)) {
    case VT_BSTR:
        *text = FxBstrToNarrow(V_BSTR(v));
        return true;
    case VT_BYREF | VT_BSTR:
        *text = V_BSTRREF(v) ? FxBstrToNarrow(*V_BSTRREF(v)) : std::string();
        return true;
    // An omitted or null value reads as an empty text, so a caller cannot tell it from "".
    case VT_EMPTY:
    case VT_NULL:
        text->clear();
        return true;
    default:
        return false;
    }
}

bool ArgLong(const VARIANT& arg, long* value)
{
    const VARIANT* v = VariantTarget(&arg);
    // BSTRs are refused up front because VariantChangeType would otherwise turn a text such as
    // "12" into a number.
    if (!v || (V_VT(v) & VT_ARRAY) || (V_VT(v) & ~VT_BYREF) == VT_BSTR)
        return false;
    VARIANT n;
    VariantInit(&n);
    // The conversion follows references itself. VT_EMPTY becomes 0 and a true VT_BOOL becomes -1,
    // so flags are to be tested against zero, not one. The VT_I4 result owns nothing and needs no
    // clearing.
    if (FAILED(VariantChangeType(&n, const_cast<VARIANT*>(v), 0, VT_I4)))
        return false;
    *value = V_I4(&n);
    return true;
}

HRESULT SetOutText(const VARIANT& arg, const std::string& text)
{
    // Made before the old value is touched, so running out of memory leaves the caller's variable
    // intact.
    BSTR b = FxToBstr(text);
    if (!b)
        return E_OUTOFMEMORY;
    if (V_VT(&arg) == (VT_BYREF | VT_BSTR) && V_BSTRREF(&arg)) {
        // The caller's BSTR must be null or valid on entry, as it is freed here; the new one then
        // belongs to the caller.
        SysFreeString(*V_BSTRREF(&arg));
        *V_BSTRREF(&arg) = b;
        return S_OK;
    }
    if (V_VT(&arg) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&arg)) {
        // Clearing must precede the new type tag, which would otherwise hide what the old value
        // owned.
        VariantClear(V_VARIANTREF(&arg));
        V_VT(V_VARIANTREF(&arg)) = VT_BSTR;
        V_BSTR(V_VARIANTREF(&arg)) = b;
        return S_OK;
    }
    // Neither form matched, so nobody took over the new BSTR.
    SysFreeString(b);
    return DISP_E_TYPEMISMATCH;
}

HRESULT SetOutLong(const VARIANT& arg, long value)
{
    if (V_VT(&arg) == (VT_BYREF | VT_I4) && V_I4REF(&arg)) {
        *V_I4REF(&arg) = value;
        return S_OK;
    }
    if (V_VT(&arg) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&arg)) {
        // Releases a text or array that the VARIANT may still hold before the number overwrites
        // it.
        VariantClear(V_VARIANTREF(&arg));
        V_VT(V_VARIANTREF(&arg)) = VT_I4;
        V_I4(V_VARIANTREF(&arg)) = value;
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

bool ReadTextVector(const VARIANT& arg, std::vector<std::string>* texts, std::string* error)
{
    texts->clear();
    const VARIANT* v = VariantTarget(&arg);
    // No value counts as an empty list and succeeds; a null reference does not, and ends in the
    // error below.
    if (v && (V_VT(v) == VT_EMPTY || V_VT(v) == VT_NULL))
        return true;
    VARTYPE vt = VT_EMPTY;
    SAFEARRAY* sa = TextArray(arg, &vt);
    LONG lower = 0, upper = -1;
    if (!sa || SafeArrayGetDim(sa) != 1 || FAILED(SafeArrayGetLBound(sa, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(sa, 1, &upper))) {
        *error = "expected a one-dimensional array of texts";
        return false;
    }
    // Both bounds are inclusive and the lower one need not be 0: bounds 1 to 3 give three texts.
    // An empty array has its upper bound below its lower one and gives none.
    for (LONG i = lower; i <= upper; ++i) {
        std::string text;
        if (!ElementText(sa, vt, &i, &text)) {
            *error = "an element of the array is not a text";
            // One bad element drops the whole list, so callers never see part of it.
            texts->clear();
            return false;
        }
        texts->push_back(text);
    }
    return true;
}

bool ReadTextMatrix(const VARIANT& arg, std::vector<std::vector<std::string>>* columns,
                    std::string* error)
{
    columns->clear();
    VARTYPE vt = VT_EMPTY;
    // Unlike ReadTextVector, VT_EMPTY is an error here, because TextArray gives null for it.
    SAFEARRAY* sa = TextArray(arg, &vt);
    LONG lower1 = 0, upper1 = -1, lower2 = 0, upper2 = -1;
    if (!sa || SafeArrayGetDim(sa) != 2 || FAILED(SafeArrayGetLBound(sa, 1, &lower1)) ||
        FAILED(SafeArrayGetUBound(sa, 1, &upper1)) || FAILED(SafeArrayGetLBound(sa, 2, &lower2)) ||
        FAILED(SafeArrayGetUBound(sa, 2, &upper2))) {
        *error = "expected a two-dimensional array of texts";
        return false;
    }
    // The second dimension is the outer loop, so an array of 2 by 3 elements gives three columns
    // of two texts.
    for (LONG j = lower2; j <= upper2; ++j) {
        std::vector<std::string> column;
        for (LONG i = lower1; i <= upper1; ++i) {
            // The index vector runs in the order of the dimensions as the
            // array was created: the first index is the first dimension.
            LONG indices[2] = {i, j};
            std::string text;
            if (!ElementText(sa, vt, indices, &text)) {
                *error = "an element of the array is not a text";
                columns->clear();
                return false;
            }
            column.push_back(text);
        }
        columns->push_back(column);
    }
    return true;
}

HRESULT SetOutTextList(const VARIANT& arg, const std::vector<std::string>& texts)
{
    if (V_VT(&arg) != (VT_BYREF | VT_VARIANT) || !V_VARIANTREF(&arg))
        return DISP_E_TYPEMISMATCH;
    VARIANT* out = V_VARIANTREF(&arg);
    // From here on the VARIANT is VT_EMPTY, which is the answer for an empty list and also what
    // remains if building the array fails.
    VariantClear(out);
    if (texts.empty())
        return S_OK;
    SAFEARRAY* sa = SafeArrayCreateVector(VT_VARIANT, 0, (ULONG)texts.size());
    if (!sa)
        return E_OUTOFMEMORY;
    for (LONG i = 0; i < (LONG)texts.size(); ++i) {
        VARIANT e;
        V_VT(&e) = VT_BSTR;
        V_BSTR(&e) = FxToBstr(texts[(size_t)i]);
        // SafeArrayPutElement stores a copy, so the local element is cleared below whether or not
        // it succeeded.
        HRESULT hr = V_BSTR(&e) ? SafeArrayPutElement(sa, &i, &e) : E_OUTOFMEMORY;
        VariantClear(&e);
        if (FAILED(hr)) {
            // Also frees the elements already stored.
            SafeArrayDestroy(sa);
            return hr;
        }
    }
    // Set only once the array is complete; the caller's VARIANT owns it from now on.
    V_VT(out) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(out) = sa;
    return S_OK;
}
