// Hosting of windowed ActiveX controls (the control container).
//
// A program enables hosting once, in its InitInstance, with
// AfxEnableControlContainer().  From then on:
//
// - CWnd::CreateControl (fxwnd.h) creates an in-process control of a
//   class id as a child window of any window and binds the calling CWnd to
//   the control's window;
// - a dialog template (of a CDialog or a CPropertyPage) may name a control
//   by its class id as the item's class, written "{xxxxxxxx-...}" in the
//   .rc file.  The framework takes such items out of the template before
//   the dialog manager sees it and creates the controls when the dialog
//   receives WM_INITDIALOG, before OnInitDialog, in their template places
//   (dialog units, Z and tab order kept).  The dialog-init resource of the
//   template (type 240, same name) may carry a control's persisted state:
//   an entry (control id, 0x0376, length, bytes) hands the bytes to the
//   control as a stream (IPersistStreamInit::Load); without one the control
//   starts new (InitNew).  DDX_Control then binds a CWnd wrapper to the
//   control's window as to any control;
// - a bound wrapper calls the control's properties and methods by dispatch
//   id with CWnd::InvokeHelper, GetProperty and SetProperty, which convert
//   arguments as COleDispatchDriver does (fxole.h) and throw
//   COleException (or COleDispatchException) when the call fails, also
//   when the window hosts no control.
//
// A control that cannot be created keeps a modal dialog from opening: its
// DoModal answers -1.  A modeless dialog or a property page opens without
// that control (the failure is traced).  Without
// AfxEnableControlContainer a template that names a control fails to
// create, as the dialog manager knows no such window class.
//
// The site.  The framework is the control's client site and in-place site
// (IOleClientSite, IOleInPlaceSite); it offers no in-place frame, no
// container object and no ambient properties, and activates the control
// in place (OLEIVERB_INPLACEACTIVATE) as a child of the hosting window.
// The control goes when its window is destroyed (with its dialog or by
// DestroyWindow): the site then closes it, lets go of its client site and
// releases it.
#ifndef FXOCC_H
#define FXOCC_H

#include "fxwin.h"

void AFXAPI AfxEnableControlContainer();

#endif
