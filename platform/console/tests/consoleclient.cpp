// Test support of the console (consoleclient.h).
#include "consoleclient.h"

namespace {

// The returned VARIANT owns its BSTR, so the caller has to clear it after putting it into an
// array.
VARIANT Element(const std::string& text)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = NewBstr(text.c_str());
    return v;
}

}  // namespace

// A null pointer gives a VT_BSTR whose pointer is null, not VT_EMPTY; the argument keeps its type
// and still passes as a text.
VARIANT ArgTextValue(const char* text)
{
    VARIANT v;
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = text ? NewBstr(text) : nullptr;
    return v;
}

VARIANT ArgLongValue(long value)
{
    VARIANT v;
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}

VARIANT ArgBoolValue(bool value)
{
    VARIANT v;
    V_VT(&v) = VT_BOOL;
    // Automation's true is VARIANT_TRUE, which is -1, so the C++ value must not be stored
    // directly.
    V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// The VT_BYREF flag marks the argument as the caller's: CallMethod does not clear it, and the
// caller frees whatever text arrives in the place.
VARIANT ArgOutText(BSTR* place)
{
    VARIANT v;
    V_VT(&v) = VT_BYREF | VT_BSTR;
    V_BSTRREF(&v) = place;
    return v;
}

VARIANT ArgOutLong(LONG* place)
{
    VARIANT v;
    V_VT(&v) = VT_BYREF | VT_I4;
    V_I4REF(&v) = place;
    return v;
}

// The VARIANT referred to has to be initialised and has to outlive the call.
VARIANT ArgVariantRef(VARIANT* place)
{
    VARIANT v;
    V_VT(&v) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&v) = place;
    return v;
}

VARIANT Destinations(const std::vector<std::pair<std::string, std::string>>& pairs,
                     VARTYPE elementType)
{
    // The first dimension picks node or text, the second the destination. For the pairs (alpha, x)
    // and (beta, y), x goes to index {1, 0} and beta to {0, 1}. No pairs give a second dimension
    // of length 0.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {(ULONG)pairs.size(), 0}};
    SAFEARRAY* sa = SafeArrayCreate(elementType, 2, bounds);
    for (LONG j = 0; j < (LONG)pairs.size(); ++j)
        for (LONG i = 0; i < 2; ++i) {
            LONG at[2] = {i, j};
            const std::string& text = i == 0 ? pairs[(size_t)j].first : pairs[(size_t)j].second;
            VARIANT e = Element(text);
            // SafeArrayPutElement wants the BSTR itself for a BSTR array but a pointer to the
            // VARIANT for a VARIANT array. It copies either one, so e is cleared on each pass.
            if (elementType == VT_BSTR)
                SafeArrayPutElement(sa, at, V_BSTR(&e));
            else
                SafeArrayPutElement(sa, at, &e);
            VariantClear(&e);
        }
    VARIANT v;
    V_VT(&v) = VT_ARRAY | elementType;
    V_ARRAY(&v) = sa;
    return v;
}

VARIANT TextVector(const std::vector<std::string>& texts, VARTYPE elementType)
{
    SAFEARRAY* sa = SafeArrayCreateVector(elementType, 0, (ULONG)texts.size());
    for (LONG i = 0; i < (LONG)texts.size(); ++i) {
        VARIANT e = Element(texts[(size_t)i]);
        if (elementType == VT_BSTR)
            SafeArrayPutElement(sa, &i, V_BSTR(&e));
        else
            SafeArrayPutElement(sa, &i, &e);
        VariantClear(&e);
    }
    VARIANT v;
    V_VT(&v) = VT_ARRAY | elementType;
    V_ARRAY(&v) = sa;
    return v;
}

std::vector<std::string> TextsOf(const VARIANT& v, VARTYPE* vt)
{
    std::vector<std::string> texts;
    if (vt)
        *vt = V_VT(&v);
    // Another type, VT_EMPTY included, gives no texts; a caller that must tell the cases apart
    // looks at vt.
    if (V_VT(&v) != (VT_ARRAY | VT_VARIANT))
        return texts;
    // With these starting bounds the loop does not run if the bounds cannot be read.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(V_ARRAY(&v), 1, &lower);
    SafeArrayGetUBound(V_ARRAY(&v), 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT e;
        VariantInit(&e);
        SafeArrayGetElement(V_ARRAY(&v), &i, &e);
        // The marker keeps the position of an element of the wrong type, so a comparison fails
        // visibly and not through a shorter list.
        texts.push_back(V_VT(&e) == VT_BSTR ? Narrow(V_BSTR(&e)) : "<not a text>");
        VariantClear(&e);
    }
    return texts;
}

HRESULT CallMethod(IDispatch* object, const char* name, std::vector<VARIANT> args, bool* answer)
{
    BSTR wide = NewBstr(name);
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[1] = {wide};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
    SysFreeString(wide);
    if (SUCCEEDED(hr)) {
        // DISPPARAMS takes arguments last first: (a, b, c) is passed as c, b, a. The copies share
        // their BSTRs and arrays with args, so only args is cleared afterwards.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr,
                             (UINT)reversed.size(), 0};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO exception = {};
        UINT argError = 0;
        hr = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, &result,
                            &exception, &argError);
        // A result that is not a VT_BOOL counts as false. When the name lookup fails, this line is
        // not reached and the caller's value stays.
        if (answer)
            *answer = V_VT(&result) == VT_BOOL && V_BOOL(&result) != VARIANT_FALSE;
        VariantClear(&result);
    }
    // Runs even when the method was not found, so ownership of the arguments passes to this
    // function in every case.
    for (VARIANT& v : args)
        if (!(V_VT(&v) & VT_BYREF))
            VariantClear(&v);
    return hr;
}
