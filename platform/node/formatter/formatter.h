// The node's formatter: turns a collection's data file into the formatted
// data that the viewer reads (platform/node/README.md, "Formatted data").
//
// Invariants:
//   1. The collection number is drawn from the destination database (the
//      sequence QEL_COLLECTION_SEQ), so collections of different nodes in
//      one database never share a number.
//   2. The QEL_COLLECTION and QEL_FACILITY_REGISTRATION rows are written
//      after the last event row, in one transaction: until then the viewer
//      cannot open the collection.  A failure removes what the run wrote.
//   3. The data file is read as a stream: memory does not grow with it.
#ifndef NODEFORMAT_FORMATTER_H
#define NODEFORMAT_FORMATTER_H

#include "qelsql.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nodeformat {

struct FormatRequest {
    std::string dataFile;      // the collection's data file
    bool fullFormat = true;    // false: the SQL texts are left out
    int64_t commitAfter = 1000;
};

// Makes the formatted-data tables that are missing, and the sequence of
// collection numbers.  False with *why.
bool EnsureSchema(qelsql::Session& session, std::string* why);

// Formats the data file into the session's database.  Answers the new
// collection number, or false with *why naming the file and line, the
// table or the statement that failed; nothing of the run stays then.
bool FormatCollection(qelsql::Session& session, const FormatRequest& request, int64_t* number,
                      std::string* why);

// Removes collection `number`'s rows from every table keyed by it (the
// event tables, QEL_COLLECTION, QEL_PROCESS, QEL_FACILITY_REGISTRATION,
// QEL_PREPROC_COLLECTIONS, the statistic tables that QEL_PHD_PREPROC names
// and KOP_SQL_DETAIL), in one transaction.  Definitions stay.
bool DeleteCollection(qelsql::Session& session, int64_t number, int64_t* rows, std::string* why);

// The text of a database error: its code, standard text and detail.
std::string ErrorText(const qelsql::Error& err);

}  // namespace nodeformat

#endif
