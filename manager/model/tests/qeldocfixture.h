// The fixture of the document's tests: the seeded repository with the job
// script present (JobTest), the recording stand-ins of the navigator, the
// console client and the dialogs, one document, and a helper that sends it
// a packed console notification.  The program's ProgID names no class
// while a test runs.
#ifndef QELDOCFIXTURE_H
#define QELDOCFIXTURE_H

#include "jobfixture.h"

#include "qeldoc.h"
#include "qeltestsupport.h"

#include <memory>
#include <string>

namespace qeltest {

class DocTest : public JobTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Packs and delivers one notification to the document.
    void Notify(unsigned long jobID, unsigned long status, const std::string& output,
                const std::string& node = "alpha", const std::string& date = "2026-12-26 10:00:00");

    // The log lines that contain text.
    static int LogLinesWith(const std::string& text);
    // A new file under the temporary directory holding a password line;
    // its path.
    static std::string MakeTempFile(const std::string& name);
    // A new file as the start input writer makes them (in its folder, with
    // its prefix form) holding a password line; its path.
    static std::string MakeStartInputFile();
    // The node's row: status, status text, last discovered, active.
    Rows NodeRow(const std::string& node);

    QELDoc* doc_ = nullptr;

private:
    // The program's ProgID names no class during a test, whatever the
    // prefix holds: a document that entered the running-object table
    // unasked would stay there after the test deleted it, and COM would
    // call it at the program's end.  A test that needs the class
    // registers it itself; both keys are put back afterwards.
    std::unique_ptr<RegistryValueGuard> keepProgID_;
    std::unique_ptr<RegistryValueGuard> keepProgIDClass_;
};

}  // namespace qeltest

#endif
