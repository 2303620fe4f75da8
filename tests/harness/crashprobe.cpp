// A program that faults, in its own code or in Wine's, while another of
// its threads still runs, as a test program does when it reads past an empty vector
// after COM started rpcrt4's server thread.  The harness test runs it and
// expects it to end at once with a failing status.
#include <windows.h>

namespace {

DWORD WINAPI StayAlive(void*)
{
    ::Sleep(INFINITE);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    HANDLE hThread = ::CreateThread(nullptr, 0, StayAlive, nullptr, 0, nullptr);
    if (hThread == nullptr)
        return 2;
    ::Sleep(100);
    // The fault: a read through a null pointer the compiler cannot see, in
    // our own code or (argument "wine") in Wine's.
    volatile int* volatile pNothing = nullptr;
    if (argc > 1 && lstrcmpA(argv[1], "wine") == 0) {
        RECT rc;
        ::CopyRect(&rc, (const RECT*)(pNothing + 4));
        return rc.left;
    }
    return *pNothing;
}
