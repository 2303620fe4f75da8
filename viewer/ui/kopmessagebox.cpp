// The model's message seam, shown as a message box on the calling viewer
// thread, owned by its collection window when there is one.
#include "framework.h"
#include "kopmessage.h"

void KopShowMessage(const KYST_String& text, KopMessageButtons buttons)
{
    AfxMessageBox(text.Text(), buttons == kKopMessageOkCancel ? MB_OKCANCEL : MB_OK);
}
