// What the cross-process tests and their automation server share: the
// server's class, interface and ProgID.
#ifndef OLE_TESTSERVER_H
#define OLE_TESTSERVER_H

#include <windows.h>

#define OLE_TEST_SERVER_PROGID "QelFx.OleTestServer.1"
// Window title, document name, file-new name, filter name, filter
// extension, file type id (the ProgID), file type name.
#define OLE_TEST_SERVER_DOCSTRING "OLE Test Server\nOleTest\nOleTest\n\n\n" OLE_TEST_SERVER_PROGID "\nOLE Test Document"

static const CLSID CLSID_OleTestServer = { 0x5b0c7a31, 0x2d4e, 0x4c6a, { 0x9f, 0x21, 0x61, 0x3e, 0x0d, 0x77, 0x42, 0x10 } };
static const IID IID_IOleTestServerDoc = { 0x5b0c7a32, 0x2d4e, 0x4c6a, { 0x9f, 0x21, 0x61, 0x3e, 0x0d, 0x77, 0x42, 0x10 } };

#endif
