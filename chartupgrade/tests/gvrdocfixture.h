// A chart document with its built-in catalogue, as the upgrade run builds
// it (the statement has no session here, so the library-cache query gets
// no operations), and the two moves of the run: an old-layout read from
// bytes and a new-layout write to bytes.
#ifndef GVRDOCFIXTURE_H
#define GVRDOCFIXTURE_H

#include "qelgtest.h"

#include "cofimbstmt.h"
#include "gvrdoc.h"

#include <memory>
#include <string>

namespace gvrtest {

class DocFixture : public ::testing::Test {
protected:
    void SetUp() override { Build(); }
    void Build()
    {
        GVRDoc::ResetIdCounters();
        doc_ = std::make_unique<GVRDoc>();
        doc_->m_pStmt = &stmt_;
        doc_->m_bBuiltInsWanted = 1;
        doc_->CreateBuiltIns();
    }

    // Reads bytes in the old layout.  Empty when it read them all, else the
    // framework exception's cause ("cause <n>") or "stopped at <k>".
    std::string Load(const std::string& bytes)
    {
        CMemFile file(1024);
        file.Write(bytes.data(), UINT(bytes.size()));
        file.SeekToBegin();
        std::string result;
        {
            CArchive ar(&file, CArchive::load, 4096);
            try {
                doc_->Serialize(ar);
                ar.Close();
            } catch (CArchiveException* e) {
                result = "cause " + std::to_string(e->m_cause);
                e->Delete();
                ar.Abort();
                return result;
            } catch (CException* e) {
                e->Delete();
                ar.Abort();
                return "exception";
            }
        }
        doc_->ReleaseScratch();
        if (file.GetPosition() != bytes.size()) result = "stopped at " + std::to_string(file.GetPosition());
        return result;
    }

    std::string Store()
    {
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, 4096);
            doc_->Serialize(ar);
            ar.Close();
        }
        std::string bytes(size_t(file.GetLength()), '\0');
        file.SeekToBegin();
        file.Read(&bytes[0], UINT(bytes.size()));
        return bytes;
    }

    CoFimbStmt stmt_;
    std::unique_ptr<GVRDoc> doc_;
};

}  // namespace gvrtest

#endif
