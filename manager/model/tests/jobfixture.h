// The fixture of the collection job and start input file tests: the seeded
// repository, the recording stand-ins of the console client and the
// progress dialogs, the workstation's job script under the installation
// home, and helpers that look at temporary files and golden files.
//
// Every test starts with the job script present; RemoveJobScript takes it
// away for the cases that need it missing.  Start input files that jobs
// were handed are removed after each test.
#ifndef JOBFIXTURE_H
#define JOBFIXTURE_H

#include "repositoryfixture.h"

#include "qelcollection.h"
#include "qellimitlist.h"

#include <memory>
#include <set>
#include <string>

namespace qeltest {

class JobTest : public RepositoryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A wizard record on alpha's first home (node spelt "Alpha"), duration
    // and mode as given, schedule "/R=I", results file max "10".
    std::unique_ptr<QELCollection> Wizard(const std::string& name, const std::string& duration = "3600",
                                          const std::string& mode = "Partial",
                                          const std::string& password = "secret",
                                          const std::string& home = "/opt/ardune");
    // The seeded collection of that name, loaded as the commands load it.
    std::unique_ptr<QELCollection> Loaded(const std::string& name);
    // Event-set choices for the wizard records (owned by the fixture).
    void AddChoice(const char* product, const char* set, const char* fdf, int facility, const char* version);

    // The job rows: id, record id, input file, type, status.
    Rows JobRows();
    // The collection rows of that name: id, status.
    Rows CollectionRows(const std::string& name);

    // The workstation's job script path, as the operations build it.
    static std::string JobScript();
    void RemoveJobScript();
    void EnsureJobScript();

    // The files now in the temporary directory whose names start with prefix.
    static std::set<std::string> TempFiles(const std::string& prefix);
    static bool FileExists(const std::string& path);
    // Bytes of a file (Windows path) or of a golden file (its name).
    static std::string ReadWinFile(const std::string& path);
    static std::string Golden(const std::string& name);

    CObList choices_;
    QELUserLimitList users_;
    QELEventLimitList events_;

private:
    bool createdScript_ = false;
};

}  // namespace qeltest

#endif
