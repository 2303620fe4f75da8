// The message stack shown the way every failed database step shows it.
#include "kopmessage.h"

#include "kyex.h"

void KopShowMessageStack()
{
    KYST_String text;
    KYMM_Message::DumpMessages(text, 1, 80);
    KYMM_Message::Purge();
    KopShowMessage(text, kKopMessageOkCancel);
}
