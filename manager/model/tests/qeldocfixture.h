// The fixture of the document's tests: the seeded repository with the job
// script present (JobTest), the recording stand-ins of the navigator, the
// console client and the dialogs, one document, and a helper that sends it
// a packed console notification.
#ifndef QELDOCFIXTURE_H
#define QELDOCFIXTURE_H

#include "jobfixture.h"

#include "qeldoc.h"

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
};

}  // namespace qeltest

#endif
