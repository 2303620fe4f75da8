#include "lumappkop.h"

#include "kopapp.h"

namespace {

KopApp* Kop(CWinThread* pThread)
{
    return static_cast<KopApp*>(pThread);
}

void SetCollectionDetails(CWinThread* pThread, const KYST_String& strName, long nNumber)
{
    Kop(pThread)->SetCollectionDetails(CString(strName.Text()), (int)nNumber);
}

void SetCredentials(CWinThread* pThread, const KYST_String& strLogon)
{
    Kop(pThread)->SetCredentials(CString(strLogon.Text()));
}

void SetRepositoryCredentials(CWinThread* pThread, const KYST_String& strLogon)
{
    Kop(pThread)->SetRepositoryCredentials(CString(strLogon.Text()));
}

void CloseThread(CWinThread* pThread)
{
    Kop(pThread)->CloseThread();
}

const LumappViewerBinding kKopBinding = {RUNTIME_CLASS(KopApp), SetCollectionDetails, SetCredentials,
                                         SetRepositoryCredentials, CloseThread};

}  // namespace

const LumappViewerBinding* LumappKopViewerBinding()
{
    return &kKopBinding;
}

const LumappViewerBinding* LumappBindKopViewer()
{
    // The call into the library is what has the loader load it as a module
    // (its DllMain joins the host's framework state); its answer adds
    // nothing the thread start would not show.
    KopLibraryInit();
    return LumappSetViewerBinding(&kKopBinding);
}
