// The one road from the viewer's model to the user: a message box.
//
// The model includes no window header.  The viewer's user-interface library
// defines KopShowMessage with a real message box on the calling thread; the
// model's tests link a recording fake instead, so a test sees which text a
// load step showed and with which buttons.
#ifndef KOPMESSAGE_H
#define KOPMESSAGE_H

#include "kyst.h"

enum KopMessageButtons {
    kKopMessageOk,          // one OK button
    kKopMessageOkCancel,    // OK and Cancel; the model never reads the answer
    kKopMessageYesNo,       // Yes and No with the information icon
};

// Shows text to the user and waits for the answer; answers nothing the
// model relies on.
void KopShowMessage(const KYST_String& text, KopMessageButtons buttons);

// Shows string resource id of the viewer with those buttons; answers 1 for
// OK or Yes, 0 otherwise.
int KopShowStringMessage(unsigned int id, KopMessageButtons buttons);

// Shows the calling thread's foundation-library message stack (numbered,
// 80 columns) with OK and Cancel, as every failed database step does, and
// empties the stack.
void KopShowMessageStack();

#endif
