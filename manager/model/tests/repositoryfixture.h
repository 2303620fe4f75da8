// The repository fixture of the model's integration tests: a fresh database
// of either back end with the schema that the repository manager creates,
// the repository session connected to it through the real call interface,
// and helpers that run catalogue statements with binds and columns built
// from short descriptions.
//
//   binds    a list of Arg: I(int), H(short), T(text), R(bytes)
//   columns  one letter per select-list item: I int, H short, T text,
//            R raw (up to 256 bytes)
//   rows     every value as text: numbers in decimal, raw as x'0a0b'
#ifndef REPOSITORYFIXTURE_H
#define REPOSITORYFIXTURE_H

#include "qelgtest.h"
#include "qelseamfakes.h"
#include "testdb.h"

#include "pimoresult.h"

#include <memory>
#include <string>
#include <vector>

class QELDbSession;

namespace qeltest {

struct Arg {
    char kind;          // 'i', 'h', 't', 'r'
    int number;
    std::string text;   // text or bytes
};
inline Arg I(int v) { return {'i', v, {}}; }
inline Arg H(int v) { return {'h', v, {}}; }
inline Arg T(const std::string& s) { return {'t', 0, s}; }
inline Arg R(const std::string& bytes) { return {'r', 0, bytes}; }

using Rows = std::vector<std::vector<std::string>>;

// Runs the select sql on the repository session through the list load and
// answers its rows; *result receives the load's result when given.
Rows Query(const char* sql, const std::vector<Arg>& binds, const char* columns, PimoResult* result = nullptr);
// Runs the select sql on pSession (a short session) in a query of its own.
Rows QueryOn(QELDbSession* pSession, const char* sql, const char* columns, PimoResult* result);
// Runs an INSERT, UPDATE or DELETE through the record helper of its kind.
PimoResult Change(const char* sql, const std::vector<Arg>& binds);

// How many messages shown so far name a lost session, and all of them as
// text for a failure message.
int LostContactMessages();
std::string ShownMessages();

// The repository of one back end; the schema is made in SetUp, the session
// connected, and the seed loaded when the test asks for it.
class RepositoryTest : public ::testing::TestWithParam<qelsql::Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Inserts the seed rows (repositoryseed.cpp) through the catalogue and
    // commits them; fails the test on any failure.
    void Seed();


    std::unique_ptr<TestDatabase> db_;
};

}  // namespace qeltest

#endif
