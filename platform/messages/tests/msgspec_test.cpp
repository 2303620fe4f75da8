// Every shipped message against the arguments its callers pass.
//
// The texts are printf formats filled with the callers' arguments, so a text
// that asks for an argument it is not given reads stray memory, and one that
// takes a number as a text crashes.  The table below lists, for every
// message of every shipped facility, the kinds of the arguments in printf
// order ("s" a text, "d" an integer, "" none).  The test reads the files the
// build installed beside this program and fails when a text's conversions
// differ from its entry, when a text has no entry, or an entry no text.
#include "qelgtest.h"
#include "msgfile.h"

#include <ctype.h>
#include <set>
#include <string.h>

namespace {

// One row of the argument table: the key (facility and number), the conversions its text must
// have, and a note for people. A row describes the calling code, so it changes when a caller
// passes different arguments, not merely to make an edited text pass.
struct MessageArgs {
    const char* facility;
    unsigned long number;
    // Compared as a whole string with the result of ArgumentKinds, so number and order both count:
    // "ds" accepts "%d: %s" but neither "%s: %d" nor "%d" alone.
    const char* kinds;
    // No check uses this; it is printed when the kinds differ, so that whoever edited the text
    // sees what the arguments mean.
    const char* passed;   // what the callers pass, for the reader
};

// The order of rows does not matter to the test, but a facility and number may stand here only
// once. The table must match the installed files both ways: a number absent here, such as QELW 9
// or 10, must be absent from the file too. So a new message needs its row and its text together,
// and a removed one loses both. Where a note says that text is appended by the caller, the kinds
// stay "" because the message itself has no conversion for it.
const MessageArgs kMessages[] = {
    {"QELW", 1, "s", "the database error text"},
    {"QELW", 2, "", ""},
    {"QELW", 3, "", ""},
    {"QELW", 4, "s", "the job script path"},
    {"QELW", 5, "", ""},
    {"QELW", 6, "", ""},
    {"QELW", 7, "", ""},
    {"QELW", 8, "", ""},
    {"QELW", 11, "", ""},
    {"QELW", 12, "", "error text appended by the caller"},
    {"QELW", 13, "", "error text appended by some callers"},
    {"QELW", 14, "", ""},
    {"QELW", 15, "", ""},
    {"QELW", 16, "", ""},
    {"QELW", 17, "", ""},
    {"QELW", 18, "ss", "collection name, job message with its code"},
    {"QELW", 19, "ss", "collection name, job message with its code"},
    {"QELW", 21, "", ""},
    {"QELW", 22, "", ""},
    {"QELW", 23, "", ""},
    {"QELW", 24, "", ""},
    {"QELW", 25, "", ""},
    {"QELW", 26, "", ""},
    {"QELW", 27, "", ""},
    {"QELW", 28, "ss", "collection name, job message with its code"},
    {"QELW", 29, "", ""},
    {"QELW", 30, "", ""},
    {"QELW", 35, "", "error text appended by the caller"},
    {"QELW", 36, "", "error text appended by the caller"},
    {"QELW", 37, "", "error text appended by the caller"},
    {"QELW", 38, "", "error text appended by the caller"},
    {"QELW", 39, "", ""},
    {"QELW", 40, "", ""},
    {"QELW", 41, "", ""},
    {"QELW", 42, "", ""},
    {"QELW", 43, "", ""},
    {"QELW", 44, "", ""},
    {"QELW", 45, "", ""},
    {"QELW", 46, "s", "collection name"},
    {"QELW", 47, "", ""},
    {"QELW", 48, "", ""},
    {"QELW", 49, "", ""},
    {"QELW", 1000, "s", "the chooser entry's text"},
    {"QELW", 1001, "", ""},
    {"QELW", 1002, "", ""},
    {"QELW", 1004, "s", "the event set's path"},
    {"QELW", 1005, "s", "the unreadable file's path"},
    {"QELW", 1006, "ssss", "product, path, defining product, defining path"},
    {"QELW", 1007, "ds", "item number, difference report"},
    {"QELW", 1009, "s", "the field's name"},
    {"QELW", 1010, "", ""},
    {"QELW", 1011, "", ""},
    {"QELW", 1012, "", ""},
    {"QELW", 1013, "", ""},
    {"QELW", 1014, "", ""},
    {"QELW", 1015, "", ""},
    {"QELW", 1016, "", ""},
    {"QELW", 1017, "sss", "set's path, set's name, the library's texts"},
    {"QELW", 1018, "", ""},
    {"QELW", 1019, "s", "product name"},
    {"QELW", 1020, "sss", "product, path, defining path"},

    {"QEL", 148, "", "printed by node jobs"},
    {"QEL", 158, "", "printed by node jobs"},
    {"QEL", 176, "d", "the formatted collection's number"},
    {"QEL", 177, "", "printed by node jobs"},
    {"QEL", 201, "", "strung together unformatted"},
    {"QEL", 202, "", "strung together unformatted"},
    {"QEL", 203, "", "strung together unformatted"},
    {"QEL", 204, "", "strung together unformatted"},
    {"QEL", 205, "", "strung together unformatted"},
    {"QEL", 206, "", "strung together unformatted"},
    {"QEL", 207, "", "strung together unformatted"},
    {"QEL", 208, "", "strung together unformatted"},

    {"ZUM", 12500, "", "a face name, used as is"},

    {"HLX", 3, "s", "the missing view's name"},
    {"HLX", 4, "", ""},
    {"HLX", 1000, "", ""},
    {"HLX", 1001, "", ""},
    {"HLX", 1002, "", ""},
    {"HLX", 1004, "", ""},
    {"HLX", 1005, "", ""},
    {"HLX", 1006, "", ""},
    {"HLX", 1013, "", "appended to an error text"},
    {"HLX", 1014, "", "appended to an error text"},
    {"HLX", 1015, "", ""},
    {"HLX", 1016, "", ""},
    {"HLX", 3019, "", "table name"},
    {"HLX", 3037, "", "pseudo-column name"},
    {"HLX", 3038, "", "pseudo-column name"},
    {"HLX", 3039, "", "pseudo-column name"},
    {"HLX", 3040, "", "pseudo-column name"},
    {"HLX", 3041, "", "pseudo-column name"},
    {"HLX", 3042, "", "pseudo-column name"},
    {"HLX", 3043, "", "table name"},
    {"HLX", 3044, "", "table name"},
    {"HLX", 3045, "", "table name"},
    {"HLX", 3046, "", "table name"},
    {"HLX", 3047, "", "table name"},
    {"HLX", 3048, "", "table name"},
    {"HLX", 3049, "", "table name"},
    {"HLX", 3050, "", "table name"},
    {"HLX", 3051, "", "table name"},
    {"HLX", 3052, "", "table name"},
    {"HLX", 3053, "", "table name"},
    {"HLX", 3054, "", "table name"},
    {"HLX", 3055, "", "table name"},
    {"HLX", 3081, "", "table name"},
    {"HLX", 3200, "", "name of an unnamed audit action"},

    {"GVR", 3002, "", "title"},
    {"GVR", 3003, "", "operation name"},
    {"GVR", 3004, "", "operation name"},
    {"GVR", 3005, "", "operation name"},
    {"GVR", 3006, "", "operation name"},
    {"GVR", 3007, "", "operation name"},
    {"GVR", 3008, "", "operation name"},
    {"GVR", 3009, "", "operation name"},
    {"GVR", 3010, "", "operation name"},
    {"GVR", 3011, "", "title"},
    {"GVR", 3012, "", "operation name"},
    {"GVR", 3013, "", "operation name"},
    {"GVR", 3014, "", "operation name"},
    {"GVR", 3015, "", "operation name"},
    {"GVR", 3016, "", "operation name"},
    {"GVR", 3017, "", "operation name"},
    {"GVR", 3018, "", "operation name"},
    {"GVR", 3019, "", "title"},
    {"GVR", 3020, "", "operation name"},
    {"GVR", 3021, "", "operation name"},
    {"GVR", 3022, "", "operation name"},
    {"GVR", 3023, "", "operation name"},
    {"GVR", 3024, "", "title"},
    {"GVR", 3025, "", "operation name"},
    {"GVR", 3026, "", "operation name"},
    {"GVR", 3027, "", "operation name"},
    {"GVR", 3028, "", "operation name"},
    {"GVR", 3029, "", "operation name"},
    {"GVR", 3030, "", "operation name"},
    {"GVR", 3031, "", "title"},
    {"GVR", 3032, "", "title"},
    {"GVR", 3033, "", "operation name"},
    {"GVR", 3034, "", "operation name"},
    {"GVR", 3035, "", "title"},
    {"GVR", 3036, "", "operation name"},
    {"GVR", 3037, "", "operation name"},
    {"GVR", 3038, "", "operation name"},
    {"GVR", 3039, "", "operation name"},
    {"GVR", 3040, "", "operation name"},
    {"GVR", 3041, "", "title"},
    {"GVR", 3042, "", "operation name"},
    {"GVR", 3043, "", "operation name"},
    {"GVR", 3044, "", "operation name"},
    {"GVR", 3045, "", "operation name"},
    {"GVR", 3046, "", "operation name"},
    {"GVR", 3047, "", "title"},
    {"GVR", 3048, "", "operation name"},
    {"GVR", 3049, "", "operation name"},
    {"GVR", 3050, "", "operation name"},
    {"GVR", 3051, "", "operation name"},
    {"GVR", 3052, "", "title"},
    {"GVR", 3053, "", "title"},
    {"GVR", 3054, "", "operation name"},
    {"GVR", 3055, "", "operation name"},
    {"GVR", 3056, "", "operation name"},
    {"GVR", 3057, "", "title"},
    {"GVR", 3058, "", "operation name"},
    {"GVR", 3059, "", "operation name"},
    {"GVR", 3060, "", "operation name"},
    {"GVR", 3061, "", "operation name"},
    {"GVR", 3062, "", "operation name"},
    {"GVR", 3063, "", "title"},
    {"GVR", 3064, "", "operation name"},
    {"GVR", 3065, "", "operation name"},
    {"GVR", 3066, "", "operation name"},
    {"GVR", 3067, "", "operation name"},
    {"GVR", 3068, "", "title"},
    {"GVR", 3069, "", "operation name"},
    {"GVR", 3070, "", "operation name"},
    {"GVR", 3071, "", "title"},
    {"GVR", 3072, "", "operation name"},
    {"GVR", 3073, "", "operation name"},
    {"GVR", 3074, "", "title"},
    {"GVR", 3075, "", "operation name"},
    {"GVR", 3076, "", "operation name"},
    {"GVR", 3077, "", "title"},
    {"GVR", 3078, "", "operation name"},
    {"GVR", 3079, "", "operation name"},
    {"GVR", 3080, "", "operation name"},
    {"GVR", 3081, "", "title"},
    {"GVR", 3082, "", "title"},
    {"GVR", 3083, "", "title"},
    {"GVR", 3084, "", "title"},
    {"GVR", 3085, "", "title"},
    {"GVR", 3086, "", "title"},
    {"GVR", 3087, "", "operation name"},
    {"GVR", 3088, "", "operation name"},
    {"GVR", 3089, "", "title"},
    {"GVR", 3090, "", "operation name"},
    {"GVR", 3091, "", "operation name"},
    {"GVR", 3092, "", "title"},
    {"GVR", 3093, "", "operation name"},
    {"GVR", 3094, "", "title"},
    {"GVR", 3095, "", "operation name"},
    {"GVR", 3096, "", "title"},
    {"GVR", 3097, "", "operation name"},
    {"GVR", 3098, "", "title"},
    {"GVR", 3099, "", "operation name"},
    {"GVR", 3100, "", "title"},
    {"GVR", 3101, "", "operation name"},
    {"GVR", 3102, "", "title"},
    {"GVR", 3103, "", "title"},
    {"GVR", 3104, "", "operation name"},
    {"GVR", 3105, "", "title"},
    {"GVR", 3106, "", "operation name"},
    {"GVR", 3107, "", "title"},
    {"GVR", 3108, "", "operation name"},
    {"GVR", 3109, "", "title"},
    {"GVR", 3110, "", "operation name"},
    {"GVR", 3111, "", "title"},
    {"GVR", 3112, "", "operation name"},
    {"GVR", 3113, "", "title"},
    {"GVR", 3114, "", "title"},
    {"GVR", 3115, "", "operation name"},
    {"GVR", 3116, "", "operation name"},
    {"GVR", 3117, "", "operation name"},
    {"GVR", 3118, "", "title"},
    {"GVR", 3119, "", "operation name"},
    {"GVR", 3120, "", "title"},
    {"GVR", 3131, "", "operation name"},
    {"GVR", 3132, "", "operation name"},
    {"GVR", 3133, "", "operation name"},
    {"GVR", 3136, "", "title"},
    {"GVR", 3137, "", "title"},
    {"GVR", 3138, "", "title"},
    {"GVR", 3139, "", "operation name"},
    {"GVR", 3140, "", "title"},
    {"GVR", 3141, "", "title"},
    {"GVR", 3142, "", "title"},
    {"GVR", 3143, "", "title"},
    {"GVR", 3144, "", "operation name"},
    {"GVR", 3145, "", "title"},
    {"GVR", 3146, "", "operation name"},
    {"GVR", 3147, "", "title"},
    {"GVR", 3148, "", "title"},
    {"GVR", 3149, "", "title"},
    {"GVR", 3150, "", "title"},
    {"GVR", 3155, "", "title"},
    {"GVR", 3156, "", "title"},
    {"GVR", 4000, "", "title"},
    {"GVR", 4001, "", "title"},
    {"GVR", 4002, "", "title"},
    {"GVR", 4003, "", "title"},
    {"GVR", 4004, "", "title"},
};

// The facilities whose files are searched for texts without a row. The table alone drives only the
// check from row to text, so a new facility needs its name here as well as its rows above. The
// names must be valid facility names, because MsgFilePath turns any other into an empty path.
const char* const kShippedFacilities[] = {"QELW", "QEL", "ZUM", "HLX", "GVR"};

// The argument kinds a printf format consumes, in order: 's' for %s, 'd' for
// %d or %i.  Flags, a width and a precision given as digits are allowed;
// anything else that takes or misreads an argument (%*d, %ld, %u, %n, %1$s,
// a lone % at the end) gives '?', so the text cannot match any entry.
std::string ArgumentKinds(const std::string& format)
{
    // Gets one letter for each conversion that is not %%, so its length is also the number of
    // conversions found. It stays empty for a text that takes no argument.
    std::string kinds;
    // At the end of each round i stands on the last character dealt with, and the loop's own step
    // moves past it. The scans inside may run up to the end of the text, which is why each of them
    // tests i against the size before reading.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        ++i;
        // %% prints a percent sign and takes no argument. Going on from the second % keeps it from
        // opening a conversion: in "100%%d" the d is plain text and the result is "".
        if (i < format.size() && format[i] == '%')
            continue;
        // Flags come first and may repeat. A leading 0 is taken here and not as part of the width:
        // in "%05d" this loop takes the 0, the next one the 5, and d is left as the conversion.
        while (i < format.size() && strchr("-+ #0", format[i]))
            ++i;
        while (i < format.size() && isdigit((unsigned char)format[i]))
            ++i;
        // The digits after the point are optional, as in printf, where "%.s" means a precision of
        // zero. A * is not skipped here or in the width, since it would take an additional int
        // argument; it is left to be judged as the conversion letter.
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && isdigit((unsigned char)format[i]))
                ++i;
        }
        // The text ended inside a conversion, as in "ends with %" or "%-5". This test must come
        // before the read of format[i] below.
        if (i >= format.size()) {
            kinds += '?';
            break;
        }
        // Whatever follows flags, width and precision is judged as the conversion letter. Length
        // modifiers are not skipped, so in "%ld" the l gives '?' and the d is then read as plain
        // text; in "%1$s" the 1 passes as a width and the $ gives '?'. Either way the result is a
        // single '?'.
        char c = format[i];
        kinds += c == 's' ? 's' : (c == 'd' || c == 'i') ? 'd' : '?';
    }
    return kinds;
}

// Tests the helper on its own, since the check of the shipped texts is only as strict as
// ArgumentKinds. A new conversion needs its letter there, a case here, and rows whose callers pass
// that type.
TEST(MessageArguments, KindsOfConversionsAreReadStrictly)
{
    // The fourth case runs through flag with width, zero flag with width, precision, and %i
    // counting as 'd'. The refused forms must give exactly one '?', which shows that the rest of
    // such a conversion is not counted again.
    const struct { const char* format; const char* kinds; } cases[] = {
        {"no conversions", ""},
        {"100%% done", ""},
        {"%s and %d", "sd"},
        {"%-10s|%05d|%.3s|%i", "sdsd"},
        {"%*d", "?"},
        {"%ld", "?"},
        {"%u", "?"},
        {"%n", "?"},
        {"%1$s", "?"},
        {"ends with %", "?"},
        {"%c", "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The right side is a std::string, so the characters are compared and not the pointers.
        EXPECT_EQ(c.kinds, ArgumentKinds(c.format));
    }
}

TEST(MessageArguments, EveryShippedTextTakesExactlyTheArgumentsItsCallersPass)
{
    // The installed files, not a test directory.
    SetEnvironmentVariableA("QEL_MSG_DIR", nullptr);
    // Filled from the table by the first loop and searched by the second, so the order of the
    // loops matters. The key needs the facility as well, because numbers repeat between
    // facilities: HLX and GVR both have a 3019.
    std::set<std::pair<std::string, unsigned long>> listed;
    // First direction, from row to text: every row must find its message, and the message must
    // take what the row says. The lookup goes the same way as a caller's, including the decoding
    // of escapes.
    for (const MessageArgs& m : kMessages) {
        std::string id = std::string(m.facility) + "-" + std::to_string(m.number);
        SCOPED_TRACE(id);
        // A second row for the same message could contradict the first. The failure is only noted,
        // and both rows are still compared with the text.
        EXPECT_TRUE(listed.emplace(m.facility, m.number).second) << "listed twice";
        std::string text, why;
        // Without a text there is nothing to compare, so the test ends here and the later rows
        // stay unchecked in this run. The reason in why tells a missing number from a missing or
        // refused file.
        ASSERT_EQ(MsgFound, MsgFileLookup(m.facility, m.number, text, &why)) << why;
        // Too few conversions fail just like too many or the wrong kind. For QELW 1007 the row
        // says "ds", so a rewording that puts the report before the item number gives "sd" and
        // fails. The failure is noted and the loop goes on, so one run lists all mismatches it
        // reaches.
        EXPECT_EQ(m.kinds, ArgumentKinds(text)) << "text: " << text << "\ncallers pass: " << m.passed;
    }
    // Second direction, from text to row. MsgFileLookup answers only for a number it is given and
    // cannot list what a file holds, so the file is read and parsed here directly.
    for (const char* facility : kShippedFacilities) {
        SCOPED_TRACE(facility);
        // Built by the same function the lookup uses, so both directions look at the same file.
        std::string path = MsgFilePath(facility);
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        // Ends the test before the handle is used; the path in the output shows where the file was
        // expected.
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
        // The string gets its full size before the read, because ReadFile writes straight into its
        // characters.
        std::string content(GetFileSize(h, nullptr), '\0');
        DWORD got = 0;
        ReadFile(h, &content[0], (DWORD)content.size(), &got, nullptr);
        CloseHandle(h);
        std::map<unsigned long, std::string> messages;
        std::string error;
        // Parsed by the same rules as in a lookup. The line is not asked for, so a failure here
        // shows only the reason. An empty file would pass this check and leave the loop below
        // nothing to do, but rows for its facility would already have failed above.
        ASSERT_TRUE(MsgFileParse(content, messages, nullptr, &error)) << error;
        // Goes through all messages of the file without stopping, so several texts added without
        // rows are reported together, in ascending order of number.
        for (const auto& m : messages)
            EXPECT_TRUE(listed.count({facility, m.first}))
                << facility << "-" << m.first << " has no entry in the argument table";
    }
}

} // namespace
