// A repository session over the recording call interface for the unit
// tests: connected in SetUp, disconnected in TearDown, with the calls of the
// connect forgotten so a test sees only its own.
#ifndef FAKESESSION_H
#define FAKESESSION_H

#include "qelgtest.h"
#include "fakeadu.h"
#include "qelseamfakes.h"
#include "qeldb.h"
#include "qeldbsession.h"

class FakeRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeAdu::Reset();
        QELSeam::Reset();
        ASSERT_TRUE(QELDb::Connect("qel", "secret", "repo").Succeeded());
        FakeAdu::Reset();
    }
    void TearDown() override
    {
        QELDbSession* pSession = QELDb::GetSession();
        ASSERT_NE(nullptr, pSession);
        EXPECT_EQ(0, pSession->GetQueryWork()) << "query work left open";
        EXPECT_EQ(0, pSession->GetUpdateWork()) << "update work left open";
        EXPECT_EQ(0, FakeAdu::OpenCursors()) << "cursor left open";
        QELDb::Disconnect();
    }
    static QELDbSession* Session() { return QELDb::GetSession(); }
    // The commit and roll-back calls made so far, in order.
    static std::vector<std::string> Ends()
    {
        std::vector<std::string> ends;
        for (const std::string& s : FakeAdu::Calls())
            if (s == "commit" || s == "rollback")
                ends.push_back(s);
        return ends;
    }
};

#endif
