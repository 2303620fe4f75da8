// VARIANT and BSTR helpers of the console's automation objects: reading the
// argument kinds that a client's dispatch call produces (texts as BSTR,
// numbers and flags, BSTR and long out-parameters by reference, VARIANTs
// by value or by reference, arrays of BSTR or of VARIANTs holding BSTRs)
// and building the console's answers.  Texts are narrow in the program's
// code page (CP_ACP).
#ifndef CONSOLEVARIANT_H
#define CONSOLEVARIANT_H

#include <windows.h>
#include <oleauto.h>
#include <string>
#include <vector>

// Texts to and from BSTRs: FxBstrToNarrow and FxToBstr.
#include "fxwide.h"

// The VARIANT that `v` refers to through one VT_BYREF | VT_VARIANT level,
// or `v` itself; null for a null reference.
const VARIANT* VariantTarget(const VARIANT* v);

// A text argument: VT_BSTR (a null BSTR is empty), a BSTR by reference, or
// VT_EMPTY / VT_NULL (empty).  False for any other kind.
bool ArgText(const VARIANT& v, std::string* text);
// A number or flag argument: anything that converts to VT_I4 (VT_I4, VT_I2,
// VT_BOOL, VT_UI4, by value or by reference).  False otherwise.
bool ArgLong(const VARIANT& v, long* value);

// Stores `text` into a BSTR out-parameter (VT_BYREF | VT_BSTR, or a
// VARIANT by reference), freeing what it held.  DISP_E_TYPEMISMATCH for any
// other kind, E_OUTOFMEMORY when the BSTR cannot be made.
HRESULT SetOutText(const VARIANT& v, const std::string& text);
// Stores `value` into a long out-parameter (VT_BYREF | VT_I4, or a VARIANT
// by reference).
HRESULT SetOutLong(const VARIANT& v, long value);

// The texts of a one-dimensional array (VT_ARRAY | VT_BSTR, or VT_ARRAY |
// VT_VARIANT whose elements are BSTRs), in index order; VT_EMPTY gives none.
bool ReadTextVector(const VARIANT& v, std::vector<std::string>* texts, std::string* error);

// The texts of a two-dimensional array of BSTR or of VARIANTs holding BSTRs,
// as columns: for each index of the second dimension, the texts along the
// first dimension (element (i, j) is `columns[j][i]`).
bool ReadTextMatrix(const VARIANT& v, std::vector<std::vector<std::string>>* columns,
                    std::string* error);

// Stores a list of texts into an out VARIANT (by reference) as a
// one-dimensional VT_ARRAY | VT_VARIANT of VT_BSTR elements; an empty list
// gives VT_EMPTY.
HRESULT SetOutTextList(const VARIANT& v, const std::vector<std::string>& texts);

#endif
