// The byte form: what is laid out reads back byte for byte and in order,
// and every file that breaks a rule is refused whole.
#include "qelgtest.h"

#include "fdfform.h"
#include "fdfsample.h"

#include <functional>

namespace {

// A parsed request that frees itself.
struct Parsed {
    // Owns the records that FdfParse allocates. A Parsed must not be copied, because both copies
    // would free the same records.
    FdfFileRequest request{};
    int32_t nResult;
    // Leaving out nSize parses the whole string. A smaller value presents a cut file while the
    // string itself stays whole.
    explicit Parsed(const std::string& bytes, size_t nSize = std::string::npos)
    {
        nResult = FdfParse(reinterpret_cast<const unsigned char*>(bytes.data()),
                           nSize == std::string::npos ? bytes.size() : nSize, &request);
    }
    // Works for a refused file too, as FdfParse then leaves all five record words null.
    ~Parsed() { FreeFdfRecord(&request); }
};

template <class T>
bool SameBytes(const T* a, const T* b)
{
    // A missing record counts as a difference instead of crashing. The comparison covers the whole
    // record, including bytes after a text's zero, since layout and parser copy records unchanged.
    return a != nullptr && b != nullptr && memcmp(a, b, sizeof(T)) == 0;
}

// Counts entries up to the terminating null; the array itself must not be null. Callers cast their
// typed arrays so that one function serves items, events and references.
size_t Count(void* const* pp)
{
    size_t n = 0;
    while (pp[n] != nullptr)
        ++n;
    return n;
}

bool AllNull(const FdfFileRequest& r)
{
    return r.pFacility == nullptr && r.pHeader == nullptr && r.pBody == nullptr && r.ppItems == nullptr &&
           r.ppEvents == nullptr;
}

// Compares the facility, items, events and references, and leaves the two blocks to the caller
// because some tests drop them. Lengths are asserted before any index is used. A failed assertion
// ends only this function, and the calling test goes on.
void ExpectSameRecords(const FdfSample& sample, const FdfFileRequest& r)
{
    EXPECT_TRUE(SameBytes(&sample.facility, r.pFacility));
    ASSERT_EQ(sample.items.size(), Count(reinterpret_cast<void* const*>(r.ppItems)));
    for (size_t i = 0; i < sample.items.size(); ++i)
        EXPECT_TRUE(SameBytes(&sample.items[i], r.ppItems[i])) << "item " << i;
    ASSERT_EQ(sample.events.size(), Count(reinterpret_cast<void* const*>(r.ppEvents)));
    for (size_t i = 0; i < sample.events.size(); ++i) {
        const FdfEventEntry& entry = *r.ppEvents[i];
        EXPECT_TRUE(SameBytes(&sample.events[i].record, entry.pEvent)) << "event " << i;
        ASSERT_NE(nullptr, entry.ppStartRefs);
        ASSERT_NE(nullptr, entry.ppEndRefs);
        const auto& start = sample.events[i].start;
        const auto& end = sample.events[i].end;
        ASSERT_EQ(start.size(), Count(reinterpret_cast<void* const*>(entry.ppStartRefs)));
        ASSERT_EQ(end.size(), Count(reinterpret_cast<void* const*>(entry.ppEndRefs)));
        for (size_t j = 0; j < start.size(); ++j)
            EXPECT_TRUE(SameBytes(&start[j], entry.ppStartRefs[j])) << "event " << i << " start " << j;
        for (size_t j = 0; j < end.size(); ++j)
            EXPECT_TRUE(SameBytes(&end[j], entry.ppEndRefs[j])) << "event " << i << " end " << j;
    }
}

TEST(FdfForm, EveryRecordKindReadsBackByteForByteInOrder)
{
    FdfSample sample;
    // A new sample is usable without a call to Build; only later changes to its records need one.
    ASSERT_TRUE(FdfCheckRequest(&sample.request).empty());
    std::string bytes = FdfFormat(sample.request);
    Parsed parsed(bytes);
    ASSERT_EQ(FDF_READ_OK, parsed.nResult);
    ExpectSameRecords(sample, parsed.request);
    EXPECT_TRUE(SameBytes(&sample.header, parsed.request.pHeader));
    EXPECT_TRUE(SameBytes(&sample.body, parsed.request.pBody));
    // What was read lays out to the very same bytes.
    parsed.request.pszPath = "";
    // The second layout catches anything lost or reordered that the record comparisons did not
    // look at.
    EXPECT_EQ(bytes, FdfFormat(parsed.request));
}

TEST(FdfForm, BlocksAbsentReadAsNull)
{
    FdfSample sample;
    for (int nCase = 0; nCase < 3; ++nCase) {
        SCOPED_TRACE(nCase == 0 ? "no-blocks" : nCase == 1 ? "header-only" : "body-only");
        // The sample is reused, so Build must restore the blocks that the previous case set to
        // null.
        sample.Build();
        // Case 0 drops both blocks, case 1 keeps the header and case 2 keeps the body. The parser
        // accepts a body directly after the facility record as well as after a header.
        if (nCase != 1)
            sample.request.pHeader = nullptr;
        if (nCase != 2)
            sample.request.pBody = nullptr;
        Parsed parsed(FdfFormat(sample.request));
        ASSERT_EQ(FDF_READ_OK, parsed.nResult);
        EXPECT_EQ(nCase == 1, parsed.request.pHeader != nullptr);
        EXPECT_EQ(nCase == 2, parsed.request.pBody != nullptr);
        ExpectSameRecords(sample, parsed.request);
    }
}

TEST(FdfForm, PointEventGetsTerminatorOnlyEndArrayAndEmptyArraysAreNotNull)
{
    FdfSample sample;
    sample.items.clear();
    // Leaves only the point event, which can have no end references.
    sample.events.resize(1);
    sample.Build();
    Parsed parsed(FdfFormat(sample.request));
    ASSERT_EQ(FDF_READ_OK, parsed.nResult);
    // The parser allocates one slot more than the entries and zeroes it, so an empty list is an
    // array holding just its null, and callers can walk it without testing the array pointer.
    ASSERT_NE(nullptr, parsed.request.ppItems);
    EXPECT_EQ(nullptr, parsed.request.ppItems[0]);
    ASSERT_NE(nullptr, parsed.request.ppEvents[0]);
    ASSERT_NE(nullptr, parsed.request.ppEvents[0]->ppEndRefs);
    EXPECT_EQ(nullptr, parsed.request.ppEvents[0]->ppEndRefs[0]);

    // Null reference arrays in a request mean no references.
    sample.events[0].start.clear();
    sample.Build();
    // Set after Build, which would otherwise fill them again. RefsValid and AppendRefs both treat
    // a null array as empty.
    sample.request.ppEvents[0]->ppStartRefs = nullptr;
    sample.request.ppEvents[0]->ppEndRefs = nullptr;
    ASSERT_TRUE(FdfCheckRequest(&sample.request).empty());
    Parsed empty(FdfFormat(sample.request));
    ASSERT_EQ(FDF_READ_OK, empty.nResult);
    // Null arrays went in, but the reader returns an array with only a terminator.
    EXPECT_EQ(nullptr, empty.request.ppEvents[0]->ppStartRefs[0]);
}

TEST(FdfForm, EveryTruncationIsRefused)
{
    FdfSample sample;
    std::string bytes = FdfFormat(sample.request);
    // Stops one short of the full size, which would be valid. A cut may happen to end in four zero
    // bytes from a text field and pass for an end word, but taking those bytes off leaves the last
    // record too short, so it is still refused.
    for (size_t n = 0; n < bytes.size(); ++n) {
        Parsed parsed(bytes, n);
        EXPECT_EQ(FDF_READ_MALFORMED, parsed.nResult) << "cut at " << n;
        EXPECT_TRUE(AllNull(parsed.request)) << "cut at " << n;
    }
}

// The offset of a record inside the laid-out sample (preamble first).
size_t OffsetOfItem(const FdfSample& s, size_t i)
{
    // The 12 is the 8-byte signature plus the 4-byte form version. The sum holds only while the
    // sample has both blocks.
    return 12 + sizeof(FdfFacilityRecord) + sizeof(FdfSetHeaderBlock) + sizeof(FdfSetBodyBlock) +
           i * sizeof(FdfItemRecord);
}

void PutWord(std::string& bytes, size_t nOffset, int32_t nValue)
{
    // Copied because the offset need not be aligned, and in the machine's own byte order, as
    // FdfFormat writes its words. The four bytes must already exist in the string.
    memcpy(&bytes[nOffset], &nValue, sizeof nValue);
}

template <size_t N>
void Unterminate(char (&field)[N])
{
    // Every byte is filled, since a single zero left anywhere in the field would satisfy
    // Terminated.
    memset(field, 'x', N);
}

// One way to spoil a file. A change goes through the records and so can be put to the writer's
// check as well; an edit makes bytes that may match no request.
struct RefusedCase {
    const char* id;
    // Changes the sample before it is laid out; may be null.
    std::function<void(FdfSample&)> change;
    // Changes the bytes after; may be null.
    std::function<void(std::string&, const FdfSample&)> edit;
};

TEST(FdfForm, MalformedFilesAreRefusedWhole)
{
    // Most cases break one rule and keep the rest valid, so the refusal comes from that rule. The
    // preamble-only case grows to 16 bytes with a proper end word and fails because no facility
    // record was seen. With a second end word the last word is right, but the first is then read
    // as a record of kind 0, which has no length.
    const RefusedCase cases[] = {
        {"empty-file-as-on-the-demo-nodes", nullptr, [](std::string& b, const FdfSample&) { b.clear(); }},
        {"text-file", nullptr, [](std::string& b, const FdfSample&) { b = "ALL ZEPHYR 3.1\n"; }},
        {"wrong-signature", nullptr, [](std::string& b, const FdfSample&) { b[1] = 'G'; }},
        {"wrong-form-version", nullptr, [](std::string& b, const FdfSample&) { PutWord(b, 8, 2); }},
        {"preamble-only", nullptr, [](std::string& b, const FdfSample&) { b.resize(12); PutWord(b += "1234", 12, 0); }},
        {"facility-product-unterminated", [](FdfSample& s) { Unterminate(s.facility.szProductName); }, nullptr},
        {"facility-version-unterminated", [](FdfSample& s) { Unterminate(s.facility.szVersion); }, nullptr},
        {"facility-set-name-unterminated", [](FdfSample& s) { Unterminate(s.facility.szEventSetName); }, nullptr},
        {"facility-msg-product-unterminated", [](FdfSample& s) { Unterminate(s.facility.szMsgProductName); }, nullptr},
        {"facility-msg-facility-unterminated", [](FdfSample& s) { Unterminate(s.facility.szMsgFacilityName); }, nullptr},
        {"facility-comment-unterminated", [](FdfSample& s) { Unterminate(s.facility.szComment); }, nullptr},
        {"item-name-unterminated", [](FdfSample& s) { Unterminate(s.items[1].szName); }, nullptr},
        {"item-header-unterminated", [](FdfSample& s) { Unterminate(s.items[1].szColumnHeader); }, nullptr},
        {"item-comment-unterminated", [](FdfSample& s) { Unterminate(s.items[1].szComment); }, nullptr},
        {"event-name-unterminated", [](FdfSample& s) { Unterminate(s.events[1].record.szName); }, nullptr},
        {"event-header-unterminated", [](FdfSample& s) { Unterminate(s.events[1].record.szReportHeader); }, nullptr},
        {"event-comment-unterminated", [](FdfSample& s) { Unterminate(s.events[1].record.szComment); }, nullptr},
        {"event-number-0", [](FdfSample& s) { s.events[0].record.nNumber = 0; }, nullptr},
        {"event-number-129", [](FdfSample& s) { s.events[0].record.nNumber = 129; }, nullptr},
        {"event-number-minus-1", [](FdfSample& s) { s.events[1].record.nNumber = -1; }, nullptr},
        {"highest-257", [](FdfSample& s) { s.header.nHighestEvent = 257; }, nullptr},
        {"highest-minus-1", [](FdfSample& s) { s.header.nHighestEvent = -1; }, nullptr},
        {"kind-15-reference-in-point-event", [](FdfSample& s) { s.events[0].start[1].nKind = FDF_KIND_END_REF; }, nullptr},
        {"kind-14-reference-in-point-event", [](FdfSample& s) { s.events[0].start[0].nKind = FDF_KIND_START_REF; }, nullptr},
        {"kind-13-reference-in-duration-event", [](FdfSample& s) { s.events[1].start[0].nKind = FDF_KIND_POINT_REF; }, nullptr},
        {"start-reference-after-end-reference",
         [](FdfSample& s) { s.events[1].end.push_back(s.events[1].start[0]); }, nullptr},
        {"reference-before-any-event",
         [](FdfSample& s) { s.events[0].record.nKind = FDF_KIND_POINT_REF; }, nullptr},
        {"unknown-kind-17", [](FdfSample& s) { s.items[2].nKind = 17; }, nullptr},
        {"header-and-body-swapped", nullptr,
         [](std::string& b, const FdfSample& s) {
             // The header block follows the preamble and the facility record. The swap keeps the
             // total length, so later records stay in place and only the order is wrong: a header
             // may not follow a body.
             size_t nHeader = 12 + sizeof(FdfFacilityRecord);
             std::string header = b.substr(nHeader, sizeof(FdfSetHeaderBlock));
             std::string body = b.substr(nHeader + header.size(), sizeof(FdfSetBodyBlock));
             b.replace(nHeader, header.size() + body.size(), body + header);
         }},
        {"item-after-event", nullptr,
         [](std::string& b, const FdfSample& s) {
             std::string item = b.substr(OffsetOfItem(s, 0), sizeof(FdfItemRecord));
             b.erase(OffsetOfItem(s, 0), item.size());
             // The size is taken after the erase, so the item lands just before the 4-byte end
             // word and behind the last event, where items are no longer allowed.
             b.insert(b.size() - 4, item);
         }},
        {"facility-record-twice", nullptr,
         [](std::string& b, const FdfSample& s) { b.insert(b.size() - 4, b.substr(12, sizeof(FdfFacilityRecord))); }},
        {"event-as-item", nullptr,
         [](std::string& b, const FdfSample& s) { PutWord(b, OffsetOfItem(s, 0), FDF_KIND_POINT_EVENT); }},
        {"trailing-bytes", nullptr, [](std::string& b, const FdfSample&) { b += "xyz"; }},
        {"trailing-end-word", nullptr, [](std::string& b, const FdfSample&) { b.append(4, '\0'); }},
        {"trailing-partial-item", nullptr,
         [](std::string& b, const FdfSample& s) {
             // The fragment begins with a valid item kind and the end word stays last, so it is
             // the check of remaining bytes against the record length that refuses it.
             b.insert(b.size() - 4, std::string(reinterpret_cast<const char*>(&s.items[0]), 100));
         }},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.id);
        FdfSample sample;
        if (c.change) {
            c.change(sample);
            // Needed because a change may grow a vector, as the case that adds an end reference
            // does, and that can move the records the request points to.
            sample.Build();
        }
        // FdfFormat copies records without checking them, which lets a broken one reach the
        // parser. It still needs a facility record and both arrays to be non-null.
        std::string bytes = FdfFormat(sample.request);
        if (c.edit)
            c.edit(bytes, sample);
        Parsed parsed(bytes);
        EXPECT_EQ(FDF_READ_MALFORMED, parsed.nResult);
        EXPECT_TRUE(AllNull(parsed.request));
        // Whatever the reader refuses, the writer's check refuses too.
        if (c.change && !c.edit) {
            EXPECT_FALSE(FdfCheckRequest(&sample.request).empty());
        }
    }
}

TEST(FdfForm, RequestCheckNamesTheRecordConcerned)
{
    // Null parts are skipped by the later checks, so a missing facility or array yields 201 alone.
    // The point event with end references borrows its own start array: any entry at all in that
    // list is refused, whatever its kind.
    struct Case {
        const char* id;
        std::function<void(FdfSample&)> change;
        std::vector<int32_t> failures;
    } cases[] = {
        {"valid", [](FdfSample&) {}, {}},
        {"no-facility", [](FdfSample& s) { s.request.pFacility = nullptr; }, {201}},
        {"no-item-array", [](FdfSample& s) { s.request.ppItems = nullptr; }, {201}},
        {"no-event-array", [](FdfSample& s) { s.request.ppEvents = nullptr; }, {201}},
        {"facility-kind", [](FdfSample& s) { s.facility.nKind = 0; }, {205}},
        {"item-kind", [](FdfSample& s) { s.items[0].nKind = FDF_KIND_POINT_REF; }, {206}},
        {"event-without-record", [](FdfSample& s) { s.request.ppEvents[1]->pEvent = nullptr; }, {207}},
        {"point-event-with-end-references",
         [](FdfSample& s) { s.request.ppEvents[0]->ppEndRefs = s.request.ppEvents[0]->ppStartRefs; }, {207}},
        {"end-reference-in-start-list", [](FdfSample& s) { s.events[1].start[0].nKind = FDF_KIND_END_REF; }, {207}},
        {"body-kind", [](FdfSample& s) { s.body.nKind = FDF_KIND_SET_HEADER; }, {208}},
        {"several-in-order-found",
         [](FdfSample& s) {
             // Five faults give four numbers, because the two bad items share 206 and a number is
             // listed once. The order is that of the checks, not of the values: the blocks, 208,
             // are examined before the items.
             s.facility.nKind = 0;
             s.header.nHighestEvent = 300;
             s.items[0].nKind = 0;
             s.items[1].nKind = 0;
             s.events[0].record.nNumber = 0;
         },
         {205, 208, 206, 207}},
        // The counts are not array lengths: every event is in every file,
        // whatever the set's member count says.
        {"counts-ignored", [](FdfSample& s) { s.request.nItemCount = -5; s.request.nEventCount = 1000; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FdfSample sample;
        // No Build follows, unlike in the test above, since it would restore the pointers that
        // some cases set to null. Changes here must therefore edit records in place and not resize
        // the vectors.
        c.change(sample);
        EXPECT_EQ(c.failures, FdfCheckRequest(&sample.request));
    }
    // A null request is answered at once, before any member is read.
    EXPECT_EQ(std::vector<int32_t>{201}, FdfCheckRequest(nullptr));
}

}  // namespace
