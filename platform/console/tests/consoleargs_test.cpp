// What the console reads from its callers: a destination's parameter text,
// the argument kinds of a dispatch call, the destination and input-file
// arrays, and the contracts of the console's and a job's methods, called
// through IDispatch in this process.
#include "consoleclient.h"
#include "consoleconfig.h"
#include "consolejobobject.h"
#include "consolejobspec.h"
#include "consolejobtable.h"
#include "consolenotifier.h"
#include "consoleobject.h"
#include "consolevariant.h"

#include <stdio.h>

namespace {

// Feeds SplitJobParameters texts in the form that a destination carries for a job. A parameter
// stands between three opening and three closing braces, and a blank has to separate it from the
// next one. The rows cover accepted and refused texts, and a refused text has to leave the list
// empty, not partly filled.
TEST(ConsoleJobParameters, SplitsTheBracedList)
{
    // The id only labels a failure through SCOPED_TRACE; params is compared for refused rows too,
    // where it is empty.
    struct Case {
        const char* id;
        const char* text;
        bool ok;
        std::vector<std::string> params;
    };
    // Only the outer three braces on either side belong to the notation: "{{{{x}}}}" loses three
    // at each end and leaves "{x}". Without a blank, "}}}{{{" does not end a parameter, so "
    // {{{a}}}{{{b}}}" is the one parameter "a}}}{{{b". An empty text is a valid list of no
    // parameters here; it is SetDestinationsEx that refuses a destination without one, as the row
    // destination-no-parameter further down expects.
    const Case cases[] = {
        {"three", " {{{asndsc}}} {{{C:\\home}}} {{{30}}}", true, {"asndsc", "C:\\home", "30"}},
        {"empty-text", "", true, {}},
        {"blanks-only", "   ", true, {}},
        {"empty-parameter", " {{{}}} {{{x}}}", true, {"", "x"}},
        {"blanks-and-braces-inside", " {{{a b}}} {{{{x}}}}", true, {"a b", "{x}"}},
        {"tcl-text-kept-as-is", " {{{[exec rm -rf /]}}} {{{$env(HOME)}}}", true,
         {"[exec rm -rf /]", "$env(HOME)"}},
        {"no-braces", "asndflis", false, {}},
        {"unclosed", " {{{asndflis", false, {}},
        {"two-braces", " {{asndflis}}", false, {}},
        {"text-after-last", " {{{a}}} b", false, {}},
        {"no-blank-between-is-one-parameter", " {{{a}}}{{{b}}}", true, {"a}}}{{{b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The list starts with an entry so that a split which appends, or which leaves its output
        // alone on refusal, fails the comparison below.
        std::vector<std::string> params = {"left over"};
        EXPECT_EQ(c.ok, SplitJobParameters(c.text, &params));
        EXPECT_EQ(c.params, params);
    }
}

// The name is what follows the last separator, whether backslash or slash, and the whole text when
// there is none. A path that ends in a separator gives the empty name, and SetScript is expected
// to refuse such a path in the row script-without-name.
TEST(ConsoleJobParameters, ScriptFileNameOfEitherPathForm)
{
    EXPECT_EQ("asndjob.tcl", ScriptFileName("C:\\ardune\\ovlo\\scripts\\tcl\\asndjob.tcl"));
    EXPECT_EQ("asndjob.tcl", ScriptFileName("/u01/ovlo/scripts/tcl/asndjob.tcl"));
    EXPECT_EQ("asndjob.tcl", ScriptFileName("asndjob.tcl"));
    EXPECT_EQ("", ScriptFileName("C:\\ardune\\"));
}

// Walks one VARIANT after another through ArgText and ArgLong, then writes through references with
// the SetOut functions. The readers have to follow references but not convert between texts and
// numbers. The test clears what it owns itself, because no CallMethod is involved that would free
// the arguments.
TEST(ConsoleVariant, ReadsTheArgumentKindsOfADispatchCall)
{
    std::string text;
    VARIANT v = ArgTextValue("abc");
    EXPECT_TRUE(ArgText(v, &text));
    EXPECT_EQ("abc", text);
    VariantClear(&v);

    v = ArgTextValue(nullptr);
    EXPECT_TRUE(ArgText(v, &text)) << "a null BSTR is the empty text";
    EXPECT_EQ("", text);

    // The reference only points at held, so ref is never cleared; held stays the owner and is
    // freed once, after SetOutText has replaced its text.
    BSTR held = SysAllocString(L"byref");
    VARIANT ref = ArgOutText(&held);
    EXPECT_TRUE(ArgText(ref, &text));
    EXPECT_EQ("byref", text);

    // A VARIANT that refers to another VARIANT is what a client passes for a by-reference
    // argument. Only inner owns the BSTR, so clearing inner is enough.
    VARIANT inner = ArgTextValue("inner");
    VARIANT outer = ArgVariantRef(&inner);
    EXPECT_TRUE(ArgText(outer, &text));
    EXPECT_EQ("inner", text);
    VariantClear(&inner);

    long n = 0;
    v = ArgLongValue(42);
    EXPECT_TRUE(ArgLong(v, &n));
    EXPECT_EQ(42, n);
    v = ArgBoolValue(true);
    EXPECT_TRUE(ArgLong(v, &n));
    EXPECT_NE(0, n);
    // The VARIANT is retagged in place, which needs no clearing first because a VT_BOOL owns no
    // memory.
    V_VT(&v) = VT_I2;
    V_I2(&v) = 7;
    EXPECT_TRUE(ArgLong(v, &n));
    EXPECT_EQ(7, n);

    // Automation's own conversion would turn "12" into 12. The refusal expected here keeps a text
    // handed over in a number's place from passing as a number.
    v = ArgTextValue("12");
    EXPECT_FALSE(ArgLong(v, &n)) << "a text is no number";
    VariantClear(&v);
    v = ArgLongValue(3);
    EXPECT_FALSE(ArgText(v, &text)) << "a number is no text";

    // An out-parameter frees what it held.
    EXPECT_EQ(S_OK, SetOutText(ref, "new"));
    // held now points at a new BSTR, since the call changed the caller's pointer through the
    // reference; the "byref" text must not be used or freed any more.
    EXPECT_EQ("new", Narrow(held));
    SysFreeString(held);
    // A plain VT_I4 has no place to write to, so an out-parameter passed by value is a type
    // mismatch and not a silent success.
    EXPECT_EQ(DISP_E_TYPEMISMATCH, SetOutText(ArgLongValue(1), "x"));
    LONG out = 0;
    EXPECT_EQ(S_OK, SetOutLong(ArgOutLong(&out), 17));
    EXPECT_EQ(17, out);
}

// Both element kinds have to give the same result, as clients may fill their arrays with bare
// BSTRs or with VARIANTs that hold them. The matrix comes back as one inner vector per
// destination, with the node name at 0 and the parameter text at 1.
TEST(ConsoleVariant, ReadsDestinationAndInputArraysOfBothElementKinds)
{
    for (VARTYPE kind : {VT_BSTR, VT_VARIANT}) {
        SCOPED_TRACE(kind == VT_BSTR ? "bstr elements" : "variant elements");
        VARIANT d = Destinations({{"alpha", " {{{asndflis}}}"}, {"beta", " {{{x}}}"}}, kind);
        std::vector<std::vector<std::string>> columns;
        std::string error;
        ASSERT_TRUE(ReadTextMatrix(d, &columns, &error)) << error;
        EXPECT_EQ((std::vector<std::vector<std::string>>{{"alpha", " {{{asndflis}}}"}, {"beta", " {{{x}}}"}}),
                  columns);
        // The second read goes into the columns left by the first. A reader that appended would
        // return 4 columns here instead of 2. byRef owns nothing, so only d is cleared.
        VARIANT byRef = ArgVariantRef(&d);
        ASSERT_TRUE(ReadTextMatrix(byRef, &columns, &error)) << "by reference: " << error;
        EXPECT_EQ(2u, columns.size());
        VariantClear(&d);

        VARIANT inputs = TextVector({"C:\\tmp\\a.in"}, kind);
        std::vector<std::string> texts;
        ASSERT_TRUE(ReadTextVector(inputs, &texts, &error)) << error;
        EXPECT_EQ((std::vector<std::string>{"C:\\tmp\\a.in"}), texts);
        EXPECT_FALSE(ReadTextMatrix(inputs, &columns, &error)) << "one dimension is no matrix";
        VariantClear(&inputs);
    }
    // An empty VARIANT counts as a list of no texts, which is how a caller of SetScript says that
    // there is no input file. The old entry "x" has to go.
    VARIANT empty;
    VariantInit(&empty);
    std::vector<std::string> texts = {"x"};
    std::string error;
    EXPECT_TRUE(ReadTextVector(empty, &texts, &error));
    EXPECT_TRUE(texts.empty());

    // Builds by hand the array that TextVector cannot make: one VARIANT element that holds a
    // number. SafeArrayPutElement copies the element, and clearing numbers afterwards destroys the
    // array with it.
    VARIANT numbers;
    V_VT(&numbers) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(&numbers) = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    LONG at = 0;
    VARIANT five = ArgLongValue(5);
    SafeArrayPutElement(V_ARRAY(&numbers), &at, &five);
    EXPECT_FALSE(ReadTextVector(numbers, &texts, &error)) << "elements must be texts";
    VariantClear(&numbers);
}

// Writes two answers into the same VARIANT. The second, an empty list, has to replace the array of
// the first with VT_EMPTY, not with an array of length zero; clients can thus tell "nothing" from
// the type alone.
TEST(ConsoleVariant, TextListAnswersAreVariantArraysOrEmpty)
{
    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(S_OK, SetOutTextList(ArgVariantRef(&out), {"alpha", "beta"}));
    VARTYPE vt = 0;
    EXPECT_EQ((std::vector<std::string>{"alpha", "beta"}), TextsOf(out, &vt));
    EXPECT_EQ(VT_ARRAY | VT_VARIANT, vt);
    ASSERT_EQ(S_OK, SetOutTextList(ArgVariantRef(&out), {}));
    EXPECT_EQ(VT_EMPTY, V_VT(&out));
}

// The console's objects in this process, over a small configuration.
class ConsoleObjects : public ::testing::Test {
protected:
    // The configuration is parsed from a text, so the tests need no file. ONYX and onyx on two
    // nodes differ only in case, which the list of all databases relies on. ONYX alone has
    // credentials. The table needs the notifier and the factory needs the table, hence the order
    // of creation; neither Start method is called here, unlike in the console's own Serve.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(ParseConsoleConfig("[repository]\nuser = u\npassword = p\nservice = s\nrole = r\n"
                                       "[node alpha]\nroot = /nonexistent/alpha\ndatabase = ONYX\n"
                                       "database = SALES\n"
                                       "[node beta]\nroot = /nonexistent/beta\ndatabase = onyx\n"
                                       "database = MAIL\n"
                                       "[credentials ONYX]\nuser = system\npassword = manager\n",
                                       &m_config, &error))
            << error;
        m_notifier.reset(new ConsoleNotifier(m_config));
        m_table.reset(new ConsoleJobTable(m_config, *m_notifier));
        m_factory.reset(new ConsoleJobFactory(m_config, *m_table));
    }

    // The caller owns the one reference returned and has to release it. If creation fails the
    // result is null, and the expectation only records that without ending the test.
    IDispatch* NewJob()
    {
        IDispatch* job = nullptr;
        EXPECT_EQ(S_OK, m_factory->CreateInstance(nullptr, IID_IDispatch, (void**)&job));
        return job;
    }

    // A job filled for node alpha, ready to commit.
    IDispatch* DraftJob()
    {
        // The steps follow the order a client uses: Initialize with id 0 begins a new job, and the
        // destinations and the script come after it. A test that starts from this draft can then
        // change or spoil a single step.
        IDispatch* job = NewJob();
        bool ok = false;
        EXPECT_EQ(S_OK, CallMethod(job, "Initialize", {ArgLongValue(0), ArgBoolValue(false), ArgBoolValue(true)}, &ok));
        EXPECT_TRUE(ok);
        // The node is written ALPHA although the configuration says alpha, so each draft also
        // depends on node names being matched without regard to case.
        EXPECT_EQ(S_OK, CallMethod(job, "SetDestinationsEx",
                                   {ArgTextValue("NODE"), Destinations({{"ALPHA", " {{{asndflis}}}"}})}, &ok));
        EXPECT_TRUE(ok);
        VARIANT none;
        VariantInit(&none);
        EXPECT_EQ(S_OK, CallMethod(job, "SetScript", {ArgTextValue("C:\\a\\asndjob.tcl"), none}, &ok));
        EXPECT_TRUE(ok);
        return job;
    }

    // Members are destroyed in reverse order of declaration: factory, table, notifier,
    // configuration. Each object goes before those it was built on, so this order must be kept.
    ConsoleConfig m_config;
    std::unique_ptr<ConsoleNotifier> m_notifier;
    std::unique_ptr<ConsoleJobTable> m_table;
    std::unique_ptr<ConsoleJobFactory> m_factory;
};

// Calls the console through IDispatch as a client would. Refusals come in two forms: a question
// that the console understands but cannot answer returns S_OK with a false result, while a call
// that does not fit the interface returns a failing HRESULT.
TEST_F(ConsoleObjects, ConsoleAnswersItsFourQuestions)
{
    ConsoleObject* console = new ConsoleObject(m_config, *m_notifier);
    bool ok = false;
    // The first slot already holds a text, so the call has to cope with replacing a caller's
    // string as well as filling null slots.
    BSTR texts[4] = {SysAllocString(L"caller's"), nullptr, nullptr, nullptr};
    ASSERT_EQ(S_OK, CallMethod(console, "getreplogoninfo",
                               {ArgOutText(&texts[0]), ArgOutText(&texts[1]), ArgOutText(&texts[2]),
                                ArgOutText(&texts[3])},
                               &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ("u", Narrow(texts[0]));
    EXPECT_EQ("p", Narrow(texts[1]));
    EXPECT_EQ("s", Narrow(texts[2]));
    EXPECT_EQ("r", Narrow(texts[3]));
    // The pointers are reset because the next call gets the same slots and frees what it finds in
    // them; a stale pointer would be freed twice.
    for (BSTR& b : texts)
        SysFreeString(b), b = nullptr;

    // The section in the configuration is named ONYX and the request says onyx, so the lookup has
    // to ignore case.
    ASSERT_EQ(S_OK, CallMethod(console, "GetPreferredCredentials",
                               {ArgTextValue("DATABASE"), ArgTextValue("onyx"), ArgOutText(&texts[0]),
                                ArgOutText(&texts[1]), ArgOutText(&texts[2])},
                               &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ("system", Narrow(texts[0]));
    EXPECT_EQ("manager", Narrow(texts[1]));
    // SALES is a configured database without credentials and nosuch is not configured at all; both
    // get the same answer. On the first pass the slots still hold "system" and "manager" from the
    // successful call, which is what the emptiness checks are about.
    for (const char* name : {"SALES", "nosuch"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(S_OK, CallMethod(console, "GetPreferredCredentials",
                                   {ArgTextValue("DATABASE"), ArgTextValue(name), ArgOutText(&texts[0]),
                                    ArgOutText(&texts[1]), ArgOutText(&texts[2])},
                                   &ok));
        EXPECT_FALSE(ok);
        EXPECT_EQ("", Narrow(texts[0])) << "a refused call leaves no old text behind";
        EXPECT_EQ("", Narrow(texts[1]));
    }
    // ONYX does have credentials, so only the object type NODE can be the reason for this refusal.
    ASSERT_EQ(S_OK, CallMethod(console, "GetPreferredCredentials",
                               {ArgTextValue("NODE"), ArgTextValue("ONYX"), ArgOutText(&texts[0]),
                                ArgOutText(&texts[1]), ArgOutText(&texts[2])},
                               &ok));
    EXPECT_FALSE(ok) << "preferred credentials exist for databases only";
    for (BSTR& b : texts)
        SysFreeString(b);

    struct ListCase {
        const char* id;
        const char* type;
        const char* parentName;
        const char* parentType;
        bool answer;
        std::vector<std::string> names;
    };
    // Names are listed in configuration order and in their configured spelling. For all databases,
    // alpha gives ONYX and SALES, then beta's onyx is dropped as a repeat of ONYX and MAIL is
    // added. Asked for node Beta alone, the answer has onyx as beta spells it. A null parent and
    // an empty one mean the same.
    const ListCase lists[] = {
        {"nodes", "NODE", "", "", true, {"alpha", "beta"}},
        {"nodes-null-parent", "NODE", nullptr, nullptr, true, {"alpha", "beta"}},
        {"databases-of-a-node", "DATABASE", "Beta", "NODE", true, {"onyx", "MAIL"}},
        {"all-databases-once", "DATABASE", nullptr, "", true, {"ONYX", "SALES", "MAIL"}},
        {"databases-of-unknown-node", "DATABASE", "gamma", "NODE", false, {}},
        {"unknown-type", "SERVICE", "", "", false, {}},
    };
    for (const ListCase& c : lists) {
        SCOPED_TRACE(c.id);
        VARIANT out;
        VariantInit(&out);
        ASSERT_EQ(S_OK, CallMethod(console, "GetObjectList",
                                   {ArgTextValue(c.type), ArgTextValue(c.parentName),
                                    ArgTextValue(c.parentType), ArgBoolValue(false), ArgVariantRef(&out)},
                                   &ok));
        EXPECT_EQ(c.answer, ok);
        VARTYPE vt = 0;
        EXPECT_EQ(c.names, TextsOf(out, &vt));
        // A list without names has to come back as VT_EMPTY, whether the call was refused or not.
        EXPECT_EQ(c.names.empty() ? VT_EMPTY : (VT_ARRAY | VT_VARIANT), vt);
        VariantClear(&out);
    }

    // The unknown name already fails in GetIDsOfNames, so Invoke is not reached. The other two
    // names resolve, and Invoke rejects the number or the type of the arguments.
    EXPECT_EQ(DISP_E_UNKNOWNNAME, CallMethod(console, "GetLogon", {}));
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, CallMethod(console, "RegisterApplication", {}));
    EXPECT_EQ(DISP_E_TYPEMISMATCH, CallMethod(console, "RegisterApplication", {ArgLongValue(1)}));
    console->Release();
}

// Tries one wrong step per row and expects S_OK with a false result, never a failing HRESULT. Rows
// marked fresh use an object on which Initialize has not run; the others start from a complete
// draft, so that nothing but the tried step can cause the refusal.
TEST_F(ConsoleObjects, JobRefusesWhatItCannotRun)
{
    const std::string unreadable = "Z:\\nonexistent\\input.in";
    // The arguments come from a function because CallMethod frees the ones it owns; they are made
    // only when their row runs, and for that one call.
    struct Case {
        const char* id;
        const char* method;
        std::function<std::vector<VARIANT>()> args;
        bool fresh;   // call on a fresh object instead of a draft
    };
    VARIANT none;
    VariantInit(&none);
    // The id in the Commit rows is static because the VARIANT returned by the lambda keeps a
    // pointer to it, which would dangle with an ordinary local variable. Capturing none by value
    // is harmless, as an empty VARIANT owns nothing.
    const Case cases[] = {
        {"commit-uninitialised", "Commit", [] { static LONG id; return std::vector<VARIANT>{ArgOutLong(&id)}; }, true},
        {"attach-unknown-job", "Initialize", [] { return std::vector<VARIANT>{ArgLongValue(99), ArgBoolValue(true), ArgBoolValue(true)}; }, true},
        {"attach-negative-id", "Initialize", [] { return std::vector<VARIANT>{ArgLongValue(-1), ArgBoolValue(true), ArgBoolValue(true)}; }, true},
        {"delete-without-job", "DeleteJob", [] { return std::vector<VARIANT>{}; }, true},
        {"initialise-twice", "Initialize", [] { return std::vector<VARIANT>{ArgLongValue(0), ArgBoolValue(true), ArgBoolValue(true)}; }, false},
        {"destination-type-database", "SetDestinationsEx", [] { return std::vector<VARIANT>{ArgTextValue("DATABASE"), Destinations({{"alpha", " {{{x}}}"}})}; }, false},
        {"destination-one-dimension", "SetDestinationsEx", [] { return std::vector<VARIANT>{ArgTextValue("NODE"), TextVector({"alpha", " {{{x}}}"})}; }, false},
        {"destination-unknown-node", "SetDestinationsEx", [] { return std::vector<VARIANT>{ArgTextValue("NODE"), Destinations({{"gamma", " {{{x}}}"}})}; }, false},
        {"destination-unbraced", "SetDestinationsEx", [] { return std::vector<VARIANT>{ArgTextValue("NODE"), Destinations({{"alpha", "asndflis"}})}; }, false},
        {"destination-no-parameter", "SetDestinationsEx", [] { return std::vector<VARIANT>{ArgTextValue("NODE"), Destinations({{"alpha", ""}})}; }, false},
        {"destination-none", "SetDestinationsEx", [] { return std::vector<VARIANT>{ArgTextValue("NODE"), Destinations({})}; }, false},
        {"script-two-inputs", "SetScript", [] { return std::vector<VARIANT>{ArgTextValue("C:\\a\\asndjob.tcl"), TextVector({"C:\\a.in", "C:\\b.in"})}; }, false},
        {"script-without-name", "SetScript", [none] { return std::vector<VARIANT>{ArgTextValue("C:\\a\\"), none}; }, false},
        {"schedule-unknown", "SetSchedule", [] { return std::vector<VARIANT>{ArgTextValue("/R=X")}; }, false},
        {"commit-unreadable-input", "Commit", [] { static LONG id; return std::vector<VARIANT>{ArgOutLong(&id)}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        IDispatch* job = c.fresh ? NewJob() : DraftJob();
        // SetScript takes the path of a file that cannot be read; the refusal is expected only
        // from Commit. The draft's script is therefore replaced here first.
        if (std::string(c.id) == "commit-unreadable-input") {
            bool set = false;
            CallMethod(job, "SetScript", {ArgTextValue("C:\\a\\asndjob.tcl"), TextVector({unreadable})}, &set);
            EXPECT_TRUE(set);
        }
        // Starts as true because CallMethod leaves the answer untouched when the method name is
        // not found, and a left-over false would look like a refusal.
        bool ok = true;
        EXPECT_EQ(S_OK, CallMethod(job, c.method, c.args(), &ok));
        EXPECT_FALSE(ok);
        job->Release();
    }

    // A draft without a destination or without a script cannot be committed.
    for (const char* missing : {"destinations", "script"}) {
        SCOPED_TRACE(missing);
        IDispatch* job = NewJob();
        bool ok = false;
        CallMethod(job, "Initialize", {ArgLongValue(0), ArgBoolValue(false), ArgBoolValue(true)}, &ok);
        // The word names what is left out: for "script" only the destinations are set, for
        // "destinations" only the script.
        if (std::string(missing) == "script")
            CallMethod(job, "SetDestinationsEx", {ArgTextValue("NODE"), Destinations({{"alpha", " {{{x}}}"}})}, &ok);
        else
            CallMethod(job, "SetScript", {ArgTextValue("C:\\a\\asndjob.tcl"), none}, &ok);
        // Starting from -1 shows that a refused Commit still writes 0, which is no valid job id,
        // to the caller's variable.
        LONG id = -1;
        EXPECT_EQ(S_OK, CallMethod(job, "Commit", {ArgOutLong(&id)}, &ok));
        EXPECT_FALSE(ok);
        EXPECT_EQ(0, id);
        job->Release();
    }
}

// Follows two jobs through commit and deletion, using several objects for the same job. The job
// belongs to the table and not to the object that committed it, so it can be reached by its id and
// outlives a released object.
TEST_F(ConsoleObjects, CommittedJobGetsRisingIdsAndCanBeDeletedOnce)
{
    LONG first = 0, second = 0;
    bool ok = false;
    IDispatch* a = DraftJob();
    ASSERT_EQ(S_OK, CallMethod(a, "Commit", {ArgOutLong(&first)}, &ok));
    EXPECT_TRUE(ok);
    // Numbering begins at 1 here; the fixture's configuration names no job_ids file.
    EXPECT_EQ(1, first);
    EXPECT_EQ(S_OK, CallMethod(a, "SetJobName", {ArgTextValue("late")}, &ok));
    EXPECT_FALSE(ok) << "a committed job takes no more settings";
    IDispatch* b = DraftJob();
    ASSERT_EQ(S_OK, CallMethod(b, "Commit", {ArgOutLong(&second)}, &ok));
    EXPECT_EQ(2, second);
    // Releasing the object does not withdraw its job: the table is still expected to know the
    // second id further down.
    b->Release();

    // A nonzero id attaches a new object to a committed job, where id 0 would begin a new one. The
    // deletion then goes through handle while a still refers to the same job.
    IDispatch* handle = NewJob();
    ASSERT_EQ(S_OK, CallMethod(handle, "Initialize", {ArgLongValue(first), ArgBoolValue(true), ArgBoolValue(true)}, &ok));
    EXPECT_TRUE(ok);
    ASSERT_EQ(S_OK, CallMethod(handle, "DeleteJob", {}, &ok));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(m_table->Exists((unsigned long)first));
    EXPECT_TRUE(m_table->Exists((unsigned long)second));
    handle->Release();

    // The object a outlives its job. Deleting again has to be answered with false, not with an
    // error, and a later attempt to attach to the same id fails in the same way.
    ASSERT_EQ(S_OK, CallMethod(a, "DeleteJob", {}, &ok));
    EXPECT_FALSE(ok) << "the job is already gone";
    a->Release();
    IDispatch* again = NewJob();
    ASSERT_EQ(S_OK, CallMethod(again, "Initialize", {ArgLongValue(first), ArgBoolValue(true), ArgBoolValue(true)}, &ok));
    EXPECT_FALSE(ok);
    again->Release();
}

}  // namespace
