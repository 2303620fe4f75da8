// Resource ids of the control container's tests (fxocc_test.rc).
#ifndef FXOCC_TEST_RES_H
#define FXOCC_TEST_RES_H

#define IDD_OCC_DIALOG      7001    // the test control between two edits, with its state
#define IDD_OCC_MISSING     7002    // a control of a class nobody registered
#define IDD_OCC_PAGE        7003    // a property page with the test control, no state

#define IDC_OCC_BEFORE      7101
#define IDC_OCC_CONTROL     7102
#define IDC_OCC_AFTER       7103

#endif
