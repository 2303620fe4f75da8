// A small windowed ActiveX control of the test program, registered with
// COM in this process only (CoRegisterClassObject), for the control
// container's tests.
//
// Its dispatch interface:
//   1  property (long)            a value, 0 at start
//   2  method (text in, text out) answers TRUE and "echo:" plus the text
//   3  property (text, get)       the state it was given: "new" after
//                                 InitNew, else the stream's bytes as text
// Any other dispatch id answers DISP_E_MEMBERNOTFOUND.
#ifndef OCC_TESTCONTROL_H
#define OCC_TESTCONTROL_H

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

// {6C1B0F4E-3A2D-4C59-9E71-2B8F0D5A4C11}: the registered test control.
extern const CLSID CLSID_FxTestControl;
// {6C1B0F4E-3A2D-4C59-9E71-2B8F0D5A4C12}: a class nobody registered.
extern const CLSID CLSID_FxUnregisteredControl;

// Registers the class object (once per process); revoked at exit.
void RegisterTestControl();

// Test controls alive now, and those that were released with their client
// site let go of (SetClientSite(NULL) before the last Release).
int TestControlsAlive();
int TestControlsCleanlyReleased();

#endif
