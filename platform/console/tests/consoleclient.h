// Test support of the console: calling automation objects the way a
// client's dispatch driver does (method looked up by name, arguments as the
// driver packs them: BSTR in, BSTR and long out by reference, VARIANT by
// value or by reference) and the arrays a client hands over.  The receiver
// of job notifications, the message pump and the program helpers are the
// shared test support's (qeljobreceiver.h, qeltestsupport.h).
#ifndef CONSOLECLIENT_H
#define CONSOLECLIENT_H

#include "qelgtest.h"
#include "qeljobreceiver.h"
#include "qeltestsupport.h"

#include <oleauto.h>
#include <string>
#include <utility>
#include <vector>

// Argument makers.  Text, Long, Bool and Value arguments are owned by the
// call (freed after it); the out and reference kinds point at the caller's
// storage.
VARIANT ArgTextValue(const char* text);          // null: a null BSTR ("no text")
VARIANT ArgLongValue(long value);
VARIANT ArgBoolValue(bool value);
VARIANT ArgOutText(BSTR* place);
VARIANT ArgOutLong(LONG* place);
VARIANT ArgVariantRef(VARIANT* place);

// A 2 x n array of (node, parameter text) pairs, elements VT_BSTR or
// VT_VARIANT holding BSTRs, as a VARIANT of VT_ARRAY | elementType.
VARIANT Destinations(const std::vector<std::pair<std::string, std::string>>& pairs,
                     VARTYPE elementType = VT_BSTR);
// A one-dimensional array of texts.
VARIANT TextVector(const std::vector<std::string>& texts, VARTYPE elementType = VT_BSTR);
// The texts of a VARIANT holding a one-dimensional array of VARIANT(BSTR);
// `vt` receives the VARIANT's type.
std::vector<std::string> TextsOf(const VARIANT& v, VARTYPE* vt = nullptr);

// Calls method `name` of `object` as a method with `args` (in declaration
// order; the owned ones are freed).  Returns the HRESULT; `answer` gets the
// BOOL result.
HRESULT CallMethod(IDispatch* object, const char* name, std::vector<VARIANT> args,
                   bool* answer = nullptr);

#endif
