// PimoResult: the success constant and the turn to failure.
#include "pimoresult.h"

// Constant-initialised (LythString's empty constructor is constexpr), so the
// constant is valid in other modules' static constructors too.
const PimoResult PimoResult::SUCCESS;

void PimoResult::SetFailure(const LythString& strErrorText, int nCause, int nReserved)
{
    (void)nReserved;
    m_bFailed = true;
    m_nCause = nCause;
    m_strErrorText = strErrorText;
}
