// The viewer model's messages as message boxes of the calling thread.
#include "kopmessage.h"

#include "fxmsgbox.h"
#include "fxstring.h"

void KopShowMessage(const KYST_String& text, KopMessageButtons buttons)
{
    KYST_String shown(text);
    shown.InsertCR();
    AfxMessageBox(shown.Text(), buttons == kKopMessageOkCancel ? MB_OKCANCEL : MB_OK);
}

int KopShowStringMessage(unsigned int id, KopMessageButtons buttons)
{
    CString text;
    text.LoadString(id);
    UINT type = buttons == kKopMessageYesNo ? MB_YESNO | MB_ICONINFORMATION
                : buttons == kKopMessageOkCancel ? MB_OKCANCEL : MB_OK;
    int answer = AfxMessageBox(text, type);
    return answer == IDOK || answer == IDYES ? 1 : 0;
}
