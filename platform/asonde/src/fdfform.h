// The byte form of a facility definition file (README.md describes it):
// parsing a whole file's bytes into a request, checking a request by the
// same rules, and laying a checked request out as bytes.  No file calls
// here, so the tests feed and compare bytes directly.
#ifndef FDFFORM_H
#define FDFFORM_H

#include "asonde.h"

#include <string>
#include <vector>

// The first bytes of every file, then the 32-bit form version.
extern const unsigned char FDF_SIGNATURE[8];
const int32_t FDF_FORM_VERSION = 1;
// The last word of every file, after the last record (no record has kind 0).
const int32_t FDF_END_WORD = 0;

// Sets the five words a read fills (0, 3, 4, 7, 8) to null.
void FdfClearReadWords(FdfFileRequest* pRequest);

// Parses the bytes of a whole file.  FDF_READ_OK: words 0, 3, 4, 7 and 8
// of pRequest hold new records (FreeFdfRecord frees them).  Otherwise
// FDF_READ_MALFORMED, nothing allocated and those words null.
int32_t FdfParse(const unsigned char* pData, size_t nSize, FdfFileRequest* pRequest);

// The failure numbers of a request that the reader would refuse, at most
// five distinct ones in the order found; empty when it can be written.
std::vector<int32_t> FdfCheckRequest(const FdfFileRequest* pRequest);

// The bytes of a request that FdfCheckRequest accepted.
std::string FdfFormat(const FdfFileRequest& request);

#endif
