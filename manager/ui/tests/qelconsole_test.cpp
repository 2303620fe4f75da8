// The console client of QELApp: the texts a console job carries, the exact
// calls a job and the console get (a recording stand-in of both objects in
// this process), and the whole road through the console program itself
// (platform/console): logon texts, credentials, databases, committed jobs
// as the node's job script received them, refusals, deletion, and a
// console that does not run.
#include "qelgtest.h"
#include "qeljobreceiver.h"
#include "qelseamhook.h"
#include "qeltestsupport.h"
#include "fxinit.h"
#include "qelapp.h"
#include "consoledriver.h"
#include "qelnode.h"
#include "qelwidetext.h"

#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The application object, with its logon texts in view.
class ConsoleTestApp : public QELApp
{
public:
    // Gives the four texts in the order in which FakeConsole::logon lists them and GetRepLogonInfo
    // hands them out, so a test can compare the whole set with one EXPECT_EQ.
    std::vector<std::string> Logon() const
    {
        return {m_strRepositoryUser.GetString(), m_strRepositoryPassword.GetString(),
                m_strRepositoryService.GetString(), m_strRepositoryFourth.GetString()};
    }
    void SetAdminMode(BOOL bAdmin) { m_bAdminMode = bAdmin; }
};

// One object serves every test in the process, so logon texts stored by InitRepLogonInfo outlive
// the test that fetched them. ConsoleAnswersFalseOrFails therefore compares with a snapshot taken
// beforehand, not with fixed texts.
ConsoleTestApp theApp;

const char kScript[] = "C:\\ardune\\ovlo\\scripts\\tcl\\asndjob.tcl";
// Has to match the ProgID in the language resources that main() loads:
// BatchJobCallsEveryMethodInOrder expects a job to pass exactly this text to
// SetNotificationObjectProgID.
const char kProgID[] = "Ardune.Trace.1.5.5";

// ---- helpers --------------------------------------------------------------------------

std::string Narrow(BSTR bstr)
{
    // A null BSTR counts as an empty text in Automation, but the recording keeps the two apart:
    // DiscoverDatabases is expected to pass "<null>" and then "".
    if (bstr == nullptr)
        return "<null>";
    int n = (int)::SysStringLen(bstr);
    // Two bytes per UTF-16 unit suit single- and double-byte ANSI code pages. The extra byte keeps
    // the buffer from being empty when n is 0; the conversion then returns 0 and the resize below
    // leaves "".
    std::string text(n * 2 + 1, '\0');
    int got = ::WideCharToMultiByte(CP_ACP, 0, bstr, n, &text[0], (int)text.size(), nullptr, nullptr);
    text.resize(got);
    return text;
}

// The caller owns the returned BSTR. SysAllocString copies the text, so the buffer inside the
// local QELWideText may go away on return.
BSTR Wide(const std::string& text)
{
    QELWideText wide(text.c_str());
    return ::SysAllocString(wide.GetWide());
}

// Refills the caller's list and returns that same list, so the call can stand directly in an
// argument list and one CStringList can serve several jobs in a test. Order matters, because the
// password parameter is picked out by its index.
CStringList& Params(CStringList& list, const std::vector<std::string>& params)
{
    list.RemoveAll();
    for (const std::string& p : params)
        list.AddTail(CString(p.c_str()));
    return list;
}

// Everything written to the debug output (the log lines go there while no
// log window exists) is recorded by RecordLogLine (qelseamhook.h).
bool Logged(const std::string& line)
{
    // Callers pass the line with its closing newline; for a fragment of a line use
    // LoggedContaining.
    return HookLogged(line);
}

// Looks inside one recorded entry at a time, so a text that is spread over two entries is not
// found.
bool LoggedContaining(const std::string& part)
{
    for (const std::string& s : HookLogLines())
        if (s.find(part) != std::string::npos)
            return true;
    return false;
}

// Serves failure messages: it shows the whole recorded log next to the line that was missing.
std::string Joined()
{
    std::string all;
    for (const std::string& s : HookLogLines())
        all += s;
    return all;
}

// A VARIANT as the recording shows it: texts as they are, numbers, TRUE or
// FALSE, <empty>, arrays as [a|b] (2-D: one [..] per column), & for a
// by-reference place.
std::string Render(const VARIANT& v)
{
    // The order of the tests below matters, because a by-reference type carries its base type in
    // the same number and would otherwise be caught by a more general branch.
    VARTYPE vt = V_VT(&v);
    if (vt == VT_EMPTY)
        return "<empty>";
    if (vt == VT_BSTR)
        return Narrow(V_BSTR(&v));
    if (vt == VT_I4)
        return std::to_string(V_I4(&v));
    if (vt == VT_BOOL)
        return V_BOOL(&v) ? "TRUE" : "FALSE";
    // Has to come before the general by-reference test. The out VARIANT of GetObjectList is then
    // shown by its content, "<empty>", where the next branch would only give "&".
    if (vt == VT_VARIANT + VT_BYREF)
        return Render(*V_VARIANTREF(&v));
    // Only the presence of the place is recorded, not what it holds, so expected argument lists do
    // not depend on what the caller's out variables contained before the call.
    if (vt & VT_BYREF)
        return "&";
    if ((vt & VT_ARRAY) && (vt & VT_TYPEMASK) == VT_BSTR) {
        SAFEARRAY* sa = V_ARRAY(&v);
        UINT dims = ::SafeArrayGetDim(sa);
        // SafeArrayGetElement hands out a copy of the BSTR, so each element read has to be freed
        // here. For two dimensions idx holds the index of the first dimension first.
        auto at = [&](LONG* idx) {
            BSTR b = nullptr;
            ::SafeArrayGetElement(sa, idx, &b);
            std::string s = Narrow(b);
            ::SysFreeString(b);
            return s;
        };
        std::string text;
        // Lower bounds are taken to be 0. An array without elements has the upper bound -1, so the
        // loop does not run and the text is "[]".
        if (dims == 1) {
            LONG ub = -1;
            ::SafeArrayGetUBound(sa, 1, &ub);
            text = "[";
            for (LONG i = 0; i <= ub; ++i)
                text += (i ? "|" : "") + at(&i);
            return text + "]";
        }
        // The first dimension runs inside a bracket and the second picks the bracket. A job for
        // one node has the bounds ub1 = 1 and ub2 = 0, which gives a single bracket with the node
        // and its parameter text: "[alpha| {{{asndsc}}} ...]".
        if (dims == 2) {
            LONG ub1 = -1, ub2 = -1;
            ::SafeArrayGetUBound(sa, 1, &ub1);
            ::SafeArrayGetUBound(sa, 2, &ub2);
            for (LONG j = 0; j <= ub2; ++j) {
                text += "[";
                for (LONG i = 0; i <= ub1; ++i) {
                    LONG idx[2] = {i, j};
                    text += (i ? "|" : "") + at(idx);
                }
                text += "]";
            }
            return text;
        }
    }
    // Types that no test expects still leave a readable trace: an array of VARIANTs, 0x2000 + 12,
    // comes out as "<vt 8204>", and the comparison fails with that text in view.
    return "<vt " + std::to_string(vt) + ">";
}

// ---- the recording stand-in of the console and its jobs -------------------------------

struct Call {
    std::string name;
    // In the order in which the method declares its parameters; Invoke turns the reversed order of
    // DISPPARAMS round. A lookup in another locale than the system default adds one more entry at
    // the end.
    std::vector<std::string> args;
};

// What the stand-in was asked and how it answers.
struct FakeConsole {
    // In order of arrival across the console and all its jobs. Refused, failing and raising calls
    // are in here too, because Invoke records before it decides on the answer.
    std::vector<Call> calls;
    // When one method has entries in several of these maps, Invoke looks at failure first, then
    // raise, and at falseAnswer last. Entries stay in force until they are erased or g_fake is
    // replaced.
    std::map<std::string, bool> falseAnswer;      // method -> answers FALSE
    std::map<std::string, HRESULT> failure;       // method -> the call fails so
    std::map<std::string, std::string> raise;     // method -> raises this error
    // The out texts of GetRepLogonInfo in parameter order. They are handed out even when the
    // answer is FALSE, which lets a test see whether the caller takes them over regardless.
    std::vector<std::string> logon = {"repo_user", "repo_pw", "repo_svc", "normal"};
    // Counts the objects made by FakeJobFactory, even those that never get a call, so a test can
    // tell "no job was created" from "a job was created but not used".
    int jobObjects = 0;
    // Every Commit answers with this number; it is not counted up.
    LONG nextJobId = 41;

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Call& c : calls)
            names.push_back(c.name);
        return names;
    }
    // Returns the first call of that name, or null. The pointer leads into the calls vector, so it
    // goes stale when another call is recorded or g_fake is assigned anew.
    const Call* Find(const std::string& name) const
    {
        for (const Call& c : calls)
            if (c.name == name)
                return &c;
        return nullptr;
    }
};

// Shared by the console object and every job object, so calls to both land in one sequence.
// ConsoleClient::SetUp replaces it before each test, and loops over cases do so before each case.
FakeConsole g_fake;

// One class plays both the console and a job; only the list of method names differs. GetIDsOfNames
// turns a name into its position in that list, and Invoke turns the number back into the name,
// records the call in g_fake and answers as g_fake says.
class FakeObject : public IDispatch
{
public:
    explicit FakeObject(std::vector<std::string> names) : m_names(std::move(names)) {}
    virtual ~FakeObject() = default;

    HRESULT WINAPI QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *ppv = static_cast<IDispatch*>(this);
            // The pointer handed out carries its own reference, apart from the one the creator
            // holds from m_refs = 1.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return (ULONG)InterlockedIncrement(&m_refs); }
    ULONG WINAPI Release() override
    {
        // The count is kept in a local because m_refs is gone once the object has deleted itself.
        LONG n = InterlockedDecrement(&m_refs);
        if (n == 0)
            delete this;
        return (ULONG)n;
    }
    HRESULT WINAPI GetTypeInfoCount(UINT* p) override
    {
        *p = 0;
        return S_OK;
    }
    HRESULT WINAPI GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Resolves only the first name, the method itself, so named arguments are not supported. The
    // comparison ignores case, as Automation names do.
    HRESULT WINAPI GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID lcid, DISPID* ids) override
    {
        // Kept for Invoke, which adds an "<lcid ...>" entry to the arguments when the name was
        // looked up in an unexpected locale.
        m_lcid = lcid;
        // The name is a plain wide text, not a BSTR.
        char szName[128] = "";
        ::WideCharToMultiByte(CP_ACP, 0, names[0], -1, szName, sizeof(szName), nullptr, nullptr);
        std::string name = szName;
        for (size_t i = 0; i < m_names.size(); ++i) {
            if (lstrcmpiA(m_names[i].c_str(), name.c_str()) == 0) {
                // Numbers start at 1, because 0 is DISPID_VALUE, the default member. "Initialize"
                // of a job is 1, "Commit" is 8.
                ids[0] = (DISPID)(i + 1);
                return S_OK;
            }
        }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT WINAPI Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                          EXCEPINFO* info, UINT*) override
    {
        // Rejects numbers outside the name list and anything but a method call, such as a property
        // access. Such calls are not recorded.
        if (id < 1 || (size_t)id > m_names.size() || !(flags & DISPATCH_METHOD))
            return DISP_E_MEMBERNOTFOUND;
        Call call;
        call.name = m_names[(size_t)id - 1];
        // DISPPARAMS holds the arguments last first, so the walk goes from the highest index down.
        // For Initialize(0, TRUE, FALSE), rgvarg[2] is the 0 and becomes args[0]. The decrement in
        // the condition lets the unsigned index stop after 0 without wrapping.
        for (UINT i = params->cArgs; i-- > 0;)
            call.args.push_back(Render(params->rgvarg[i]));
        // Adds an entry only for an unexpected locale, so the argument lists in the tests also
        // check the locale without naming it.
        if (m_lcid != LOCALE_SYSTEM_DEFAULT)
            call.args.push_back("<lcid " + std::to_string(m_lcid) + ">");
        // Recorded before any answer is chosen, so a refused or failing step is the last entry in
        // calls, which the failure tests rely on.
        g_fake.calls.push_back(call);
        // The plain HRESULT goes back to the caller as a failed call, without an EXCEPINFO; this
        // differs from an error that the method itself raises.
        auto failed = g_fake.failure.find(call.name);
        if (failed != g_fake.failure.end())
            return failed->second;
        auto raised = g_fake.raise.find(call.name);
        if (raised != g_fake.raise.end()) {
            // DISP_E_EXCEPTION together with a filled EXCEPINFO is how a method reports its own
            // error. MFC turns it into a COleDispatchException that carries the description. The
            // caller takes over the BSTR, so it is not freed here.
            memset(info, 0, sizeof(*info));
            info->wCode = 1001;
            info->bstrDescription = Wide(raised->second);
            return DISP_E_EXCEPTION;
        }
        // The place for the job id is the last parameter and therefore rgvarg[0]. It is written
        // even when the answer below is FALSE.
        if (call.name == "Commit")
            *V_I4REF(&params->rgvarg[0]) = g_fake.nextJobId;
        if (call.name == "GetRepLogonInfo" || call.name == "GetPreferredCredentials") {
            // The out texts are the last parameters.
            UINT nOut = call.name == "GetRepLogonInfo" ? 4 : 3;
            for (UINT k = 0; k < nOut; ++k) {
                // Counts from the back, since rgvarg is reversed. GetPreferredCredentials has nOut
                // = 3, so k = 0 is rgvarg[2] and gets "pref0", while k = 2 is rgvarg[0] and gets
                // "pref2". The BSTR already in the place is freed before it is replaced, otherwise
                // it would leak.
                BSTR* place = V_BSTRREF(&params->rgvarg[nOut - 1 - k]);
                ::SysFreeString(*place);
                *place = Wide(call.name == "GetRepLogonInfo" ? g_fake.logon[k] : "pref" + std::to_string(k));
            }
        }
        // The result place is null when the caller does not want an answer. A method without an
        // entry in falseAnswer answers TRUE, since the map lookup then yields false.
        if (result) {
            V_VT(result) = VT_BOOL;
            V_BOOL(result) = g_fake.falseAnswer[call.name] ? VARIANT_FALSE : VARIANT_TRUE;
        }
        return S_OK;
    }

private:
    std::vector<std::string> m_names;
    // Starts at 1, the reference of whoever created the object; that reference has to be released
    // like any other.
    LONG m_refs = 1;
    // The locale of the latest name lookup on this object.
    LCID m_lcid = 0;
};

// The position in these lists only fixes the DISPIDs. The order in which a job must call its
// methods is stated in the tests, not here.
const std::vector<std::string> kJobMethods = {"Initialize", "SetDestinationsEx", "SetScript", "SetJobName",
                                              "SetSchedule", "SetNotificationObjectProgID", "SetCredentials",
                                              "Commit", "DeleteJob"};
const std::vector<std::string> kConsoleMethods = {"GetObjectList", "GetRepLogonInfo", "GetPreferredCredentials",
                                                  "RegisterApplication"};

// Makes a new FakeObject for each job the code under test creates. It is a member of the fixture
// and not reference counted: AddRef and Release return fixed numbers and nothing deletes it, so
// its registration has to be revoked before the fixture goes.
class FakeJobFactory : public IClassFactory
{
public:
    HRESULT WINAPI QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        ++g_fake.jobObjects;
        FakeObject* job = new FakeObject(kJobMethods);
        HRESULT hr = job->QueryInterface(riid, ppv);
        // Gives up the creator's reference. After a successful QueryInterface the caller holds the
        // only one left; after a failed one this call deletes the object.
        job->Release();
        return hr;
    }
    HRESULT WINAPI LockServer(BOOL) override { return S_OK; }
};

// ---- fixtures ----------------------------------------------------------------------------

// The log is recorded and message boxes are answered by the test hook.
class ConsoleClient : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The console's ProgIDs must name its classes, whichever object
        // answers under them.
        ASSERT_EQ(0, TestConsoleProcess::Register());
    }
    void SetUp() override
    {
        // The log lines are kept for the whole process, so without this a line from an earlier
        // test could satisfy a check here.
        HookLogLines().clear();
        g_fake = FakeConsole();
        // The hook in place before is kept and put back by TearDown, so recording ends with the
        // test.
        m_previousHook = AfxSetDebugOutputHook(RecordLogLine);
        FxTestHook::Enable(TRUE);
        // The list is shared by the whole process and decides how a node name is spelled in a job.
        // A left-over "alpha" would change the "ALPHA" that several tests expect.
        GetDiscoveredNodeList().RemoveAll();
    }
    void TearDown() override
    {
        FxTestHook::Enable(FALSE);
        AfxSetDebugOutputHook(m_previousHook);
        GetDiscoveredNodeList().RemoveAll();
    }
    AFX_DEBUG_OUTPUT_HOOK m_previousHook = nullptr;
};

// The recording stand-in answers under the console's classes.
class FakeConsoleClient : public ConsoleClient {
protected:
    void SetUp() override
    {
        ConsoleClient::SetUp();
        // Has to come before the registrations below: with a console already running, the calls
        // could reach that one instead of the recording object.
        ASSERT_FALSE(ConsoleRuns()) << "a console already runs in this Wine prefix";
        // The fixture keeps the creator's reference until TearDown; the registration as active
        // object takes its own.
        m_console = new FakeObject(kConsoleMethods);
        // An entry that an ended program left behind makes this answer
        // MK_S_MONIKERALREADYREGISTERED, which still registers.
        ASSERT_TRUE(SUCCEEDED(::RegisterActiveObject(m_console, ClassOf("ArduneQVXConsole"), ACTIVEOBJECT_STRONG,
                                                     &m_consoleCookie)));
        // REGCLS_MULTIPLEUSE lets this one registration serve all the jobs a test creates,
        // including those in loops over many cases.
        ASSERT_EQ(S_OK, ::CoRegisterClassObject(ClassOf("ArduneQvxJob"), &m_factory, CLSCTX_LOCAL_SERVER,
                                                REGCLS_MULTIPLEUSE, &m_factoryCookie));
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at a failed assertion, so each step first checks
        // that its counterpart was reached; a cookie of 0 means not registered.
        if (m_factoryCookie)
            ::CoRevokeClassObject(m_factoryCookie);
        if (m_consoleCookie)
            ::RevokeActiveObject(m_consoleCookie, nullptr);
        // Connections from outside are cut before the last own reference is dropped, so none of
        // them can keep the object alive into the next test.
        if (m_console) {
            ::CoDisconnectObject(m_console, 0);
            m_console->Release();
        }
        ConsoleClient::TearDown();
    }

    // A batch job on node "ALPHA" with three parameters and an input file.
    BOOL Submit(BOOL bBatch, const std::string& input, const std::string& user = "", const std::string& password = "",
                int nSecret = -1, std::vector<std::string> params = {"asndsc", "C:\\home", "30"}, LONG* pId = nullptr)
    {
        CStringList list;
        // Takes the job id when the caller passes no pId and does not care about the number.
        LONG id = 0;
        // The name "nightly" and the schedule "/R=I" are passed for immediate jobs too, so the
        // tests can see that these are then not sent. nSecret is the index of the password
        // parameter, counted from 0; -1 masks nothing.
        BOOL ok = QELApp::CreateTavoJob("nightly", kScript, input.c_str(), "/R=I", "ALPHA", user.c_str(),
                                        password.c_str(), bBatch, FALSE, Params(list, params), pId ? pId : &id,
                                        nSecret);
        return ok;
    }

    FakeObject* m_console = nullptr;
    FakeJobFactory m_factory;
    DWORD m_consoleCookie = 0;
    DWORD m_factoryCookie = 0;
};

// ---- the texts of a job -------------------------------------------------------------------

TEST(ConsoleJobTexts, ParameterTextAndItsMaskedForm)
{
    CStringList list;
    // Each parameter becomes one group with a space in front. An empty list thus gives an empty
    // text, while a list with one empty parameter still gives a group, " {{{}}}", and the two stay
    // distinguishable.
    EXPECT_EQ(LythString(" {{{asndsc}}} {{{C:\\home}}} {{{30}}}"),
              ConsoleJobParameterText(Params(list, {"asndsc", "C:\\home", "30"})));
    EXPECT_EQ(LythString(""), ConsoleJobParameterText(Params(list, {})));
    EXPECT_EQ(LythString(" {{{}}}"), ConsoleJobParameterText(Params(list, {""})));
    // Only the value of the password parameter is masked, with one text
    // whatever its length (empty included).
    for (const char* password : {"tapir!", "", "a", "a-much-longer-password-than-the-mask"}) {
        SCOPED_TRACE(password);
        EXPECT_EQ(LythString(" {{{asndfmt}}} {{{scowl}}} {{{********}}}"),
                  ConsoleJobParameterText(Params(list, {"asndfmt", "scowl", password}), 2));
    }
    // An index beyond the end of the list masks nothing and is no error.
    EXPECT_EQ(LythString(" {{{a}}}"), ConsoleJobParameterText(Params(list, {"a"}), 5));
}

TEST(ConsoleJobTexts, UnsafeParametersAreRecognised)
{
    struct Case {
        const char* id;
        const char* text;
        BOOL safe;
    };
    // A parameter is put between "{{{" and "}}}", so just the closing triple or a line break can
    // end its group early. "x}}} {{{asnddel" would turn into " {{{x}}} {{{asnddel}}}", two
    // parameters instead of one. Opening braces and a mere "}}" do not close a group and are
    // accepted.
    const Case cases[] = {
        {"plain", "C:\\home\\x y", TRUE},
        {"braces-inside", "a{{{b}}c", TRUE},
        {"closing-group", "x}}} {{{asnddel", FALSE},
        {"line-feed", "x\ny", FALSE},
        {"carriage-return", "x\r", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.safe, ConsoleJobParameterIsSafe(c.text));
    }
}

TEST(ConsoleJobTexts, DestinationTakesTheDiscoveredSpelling)
{
    CStringList discovered;
    discovered.AddTail("beta");
    discovered.AddTail("alpha");
    discovered.AddTail("ALPHA");
    // The comparison ignores case and the first match in list order wins: "alpha" is returned
    // although the exact "ALPHA" comes later. Only whole names match, so "alp" below stays as it
    // is, like the unknown "Gamma".
    EXPECT_EQ(LythString("alpha"), ConsoleJobDestination("ALPHA", discovered));
    EXPECT_EQ(LythString("beta"), ConsoleJobDestination("Beta", discovered));
    EXPECT_EQ(LythString("Gamma"), ConsoleJobDestination("Gamma", discovered));
    EXPECT_EQ(LythString("alp"), ConsoleJobDestination("alp", discovered));
}

TEST(ConsoleJobTexts, WideTextIsMadeOnceAndKept)
{
    const char* text = "Caf\xe9 job";
    QELWideText wide(text);
    LPOLESTR first = wide.GetWide();
    ASSERT_NE(nullptr, first);
    // Asking again returns the same buffer, so the pointer can be used in several calls as long as
    // the QELWideText lives.
    EXPECT_EQ(first, wide.GetWide());
    EXPECT_EQ(8, lstrlenW(first));
    EXPECT_EQ((WCHAR)0xE9, first[3]);
    // A null text is accepted and behaves as an empty one: the buffer exists and holds just the
    // terminator.
    QELWideText empty(nullptr);
    ASSERT_NE(nullptr, empty.GetWide());
    EXPECT_EQ(0, empty.GetWide()[0]);
}

// ---- exact calls, against the recording stand-in ---------------------------------------------

TEST_F(FakeConsoleClient, BatchJobCallsEveryMethodInOrder)
{
    // "beta" stands first, so a job that merely took the first discovered node would be noticed.
    GetDiscoveredNodeList().AddTail("beta");
    GetDiscoveredNodeList().AddTail("alpha");
    LONG id = 0;
    ASSERT_TRUE(Submit(TRUE, "C:\\temp\\c1.inp", "", "", -1, {"asndsc", "C:\\home", "30"}, &id));
    // The number comes from g_fake.nextJobId by way of the out parameter of Commit.
    EXPECT_EQ(41, id);
    EXPECT_EQ(1, g_fake.jobObjects);
    std::vector<std::string> expected = {"Initialize", "SetDestinationsEx", "SetScript", "SetJobName", "SetSchedule",
                                         "SetNotificationObjectProgID", "Commit"};
    EXPECT_EQ(expected, g_fake.Names());
    // Stops the test here if a call is missing, since the checks below index calls up to 6.
    ASSERT_EQ(expected.size(), g_fake.calls.size());
    // Every name is looked up in the system default locale (no lcid line).
    EXPECT_EQ((std::vector<std::string>{"0", "TRUE", "FALSE"}), g_fake.calls[0].args);
    // The node and its parameter text travel as one column of a two-dimensional array, which
    // Render shows in one bracket. The job was submitted for "ALPHA" and is sent with the
    // discovered spelling "alpha".
    EXPECT_EQ((std::vector<std::string>{"NODE", "[alpha| {{{asndsc}}} {{{C:\\home}}} {{{30}}}]"}),
              g_fake.calls[1].args);
    // The input file goes along as an array with one element, hence the brackets.
    EXPECT_EQ((std::vector<std::string>{kScript, "[C:\\temp\\c1.inp]"}), g_fake.calls[2].args);
    EXPECT_EQ((std::vector<std::string>{"nightly"}), g_fake.calls[3].args);
    EXPECT_EQ((std::vector<std::string>{"/R=I"}), g_fake.calls[4].args);
    EXPECT_EQ((std::vector<std::string>{kProgID}), g_fake.calls[5].args);
    EXPECT_EQ((std::vector<std::string>{"&"}), g_fake.calls[6].args);

    EXPECT_TRUE(Logged("New job submitted with JobId 41 on node alpha\n"));
    for (const char* line : {"New Tavo Job Information...\n", "Destination: alpha\n", "Schedule: /R=I\n",
                             "Job Notification ID: Ardune.Trace.1.5.5\n", "Job Name: nightly\n", "Batch: 1\n",
                             "Readonly: 0\n", "Input Filename: C:\\temp\\c1.inp\n", "Parameters:\n",
                             " {{{asndsc}}} {{{C:\\home}}} {{{30}}}\n"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
}

TEST_F(FakeConsoleClient, ImmediateJobWithoutInputOrCredentials)
{
    ASSERT_TRUE(Submit(FALSE, ""));
    // No job name or schedule for a job that is not batch, even when set;
    // no credentials when both texts are empty.
    EXPECT_EQ((std::vector<std::string>{"Initialize", "SetDestinationsEx", "SetScript", "SetNotificationObjectProgID",
                                        "Commit"}),
              g_fake.Names());
    ASSERT_NE(nullptr, g_fake.Find("SetScript"));
    // Without an input file the argument is an empty VARIANT, not an array holding an empty text.
    EXPECT_EQ("<empty>", g_fake.Find("SetScript")->args[1]);
    // A node the console never reported is sent as given.
    EXPECT_EQ("[ALPHA| {{{asndsc}}} {{{C:\\home}}} {{{30}}}]", g_fake.Find("SetDestinationsEx")->args[1]);
}

TEST_F(FakeConsoleClient, CredentialsWhenEitherTextIsSet)
{
    ASSERT_TRUE(Submit(FALSE, "", "scowl", ""));
    const Call* credentials = g_fake.Find("SetCredentials");
    ASSERT_NE(nullptr, credentials);
    // The missing password is sent as an empty text; one filled text is enough to cause the call.
    EXPECT_EQ((std::vector<std::string>{"scowl", ""}), credentials->args);
    std::vector<std::string> names = g_fake.Names();
    // Names() ends with Commit, so the entry before the last has to be SetCredentials: credentials
    // have to be set before the job is committed.
    EXPECT_EQ("SetCredentials", names[names.size() - 2]);
}

TEST_F(FakeConsoleClient, PasswordParameterIsMaskedInTheLogOnly)
{
    ASSERT_TRUE(Submit(FALSE, "", "", "", 2, {"asndfmt", "scowl", "tapir"}));
    // The node must receive the real password; masking is confined to the log, which the next two
    // checks cover.
    EXPECT_EQ("[ALPHA| {{{asndfmt}}} {{{scowl}}} {{{tapir}}}]", g_fake.Find("SetDestinationsEx")->args[1]);
    EXPECT_TRUE(Logged(" {{{asndfmt}}} {{{scowl}}} {{{********}}}\n"));
    EXPECT_FALSE(LoggedContaining("tapir"));
}

TEST_F(FakeConsoleClient, AStepAnsweringFalseEndsTheJob)
{
    struct Case {
        const char* method;
        const char* logLine;   // null: none
        BOOL batch;
        const char* user;
    };
    // The rows run as batch jobs because SetJobName and SetSchedule are called for those alone.
    // Only the SetCredentials row has a user, since without one that step would not take place.
    const Case cases[] = {
        {"Initialize", "ERROR: Tavo Job Initialize.\n", TRUE, ""},
        {"SetDestinationsEx", "ERROR: Tavo Job Destination.\n", TRUE, ""},
        {"SetScript", "ERROR: Tavo Job Script.\n", TRUE, ""},
        {"SetJobName", "ERROR: Tavo Job Name.\n", TRUE, ""},
        {"SetSchedule", "ERROR: Tavo Job Schedule.\n", TRUE, ""},
        {"SetNotificationObjectProgID", "ERROR: Tavo Job Notification.\n", TRUE, ""},
        {"SetCredentials", nullptr, TRUE, "scowl"},
        {"Commit", "ERROR: Tavo Job Commit.\n", TRUE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        HookLogLines().clear();
        g_fake = FakeConsole();
        g_fake.falseAnswer[c.method] = true;
        EXPECT_FALSE(Submit(c.batch, "", c.user, c.user));
        // The refusing step was the last call.
        ASSERT_FALSE(g_fake.calls.empty());
        EXPECT_EQ(c.method, g_fake.calls.back().name);
        if (c.logLine) {
            EXPECT_TRUE(Logged(c.logLine));
        } else {
            EXPECT_FALSE(LoggedContaining("ERROR"));
        }
        // Nothing after the failure is logged.
        EXPECT_FALSE(LoggedContaining("New job submitted"));
        EXPECT_FALSE(Logged("New Tavo Job Information...\n"));
    }
}

TEST_F(FakeConsoleClient, AutomationErrorsOfAJob)
{
    // A failed call is logged and fails the job.
    g_fake.failure["SetScript"] = RPC_E_DISCONNECTED;
    // The failed HRESULT is caught inside CreateTavoJob and becomes a FALSE answer, in contrast to
    // the raised error further down, which reaches the caller.
    EXPECT_FALSE(Submit(TRUE, ""));
    EXPECT_TRUE(Logged(
        "OLE Exception: An OLE Automation Error Occurred While Communicating with the Tavo Job Subsystem.\n"));
    EXPECT_EQ("SetScript", g_fake.calls.back().name);

    // An error that the console's method raises is not caught here.
    g_fake = FakeConsole();
    g_fake.raise["Commit"] = "the job table is full";
    // Shows that the handler ran. Without the flag, a Submit that returned normally would pass
    // unnoticed.
    bool bRaised = false;
    try {
        Submit(FALSE, "");
    } catch (COleDispatchException* e) {
        bRaised = true;
        EXPECT_STREQ("the job table is full", e->m_strDescription);
        // An MFC exception is caught by pointer and belongs to the handler, which has to delete
        // it.
        e->Delete();
    }
    EXPECT_TRUE(bRaised);
}

TEST_F(FakeConsoleClient, ParametersThatCouldInjectOthersAreRefused)
{
    for (const char* bad : {"x}}} {{{asnddel", "line\nbreak", "cr\r"}) {
        SCOPED_TRACE(bad);
        HookLogLines().clear();
        g_fake = FakeConsole();
        EXPECT_FALSE(Submit(TRUE, "", "", "", -1, {"asndsc", bad}));
        // The check comes before the job object is created, so the console is not contacted at
        // all. The log counts parameters from 1, so the second list entry, index 1, is reported as
        // 2.
        EXPECT_EQ(0, g_fake.jobObjects);
        EXPECT_TRUE(g_fake.calls.empty());
        EXPECT_TRUE(Logged("ERROR: Tavo Job Parameter 2 holds a line break or \"}}}\"; the job is not submitted.\n"));
    }
}

TEST_F(FakeConsoleClient, DeletingAJobReportsEveryFailure)
{
    struct Case {
        const char* id;
        const char* falseIn;
        HRESULT failIn;         // S_OK: none
        const char* raiseIn;
        BOOL result;
        const char* logLine;
        std::vector<std::string> calls;
    };
    // The columns falseIn, failIn and raiseIn each select one kind of failure. A failIn code is
    // applied to Initialize, so the "call-fails" row expects no DeleteJob call.
    const Case cases[] = {
        {"deleted", nullptr, S_OK, nullptr, TRUE, "Job c1 Deleted from Tavo\n", {"Initialize", "DeleteJob"}},
        {"initialize-false", "Initialize", S_OK, nullptr, FALSE, "Error Deleting Job (Initialize) c1\n", {"Initialize"}},
        {"delete-false", "DeleteJob", S_OK, nullptr, FALSE, "Error Deleting Job (DeleteJob) c1\n",
         {"Initialize", "DeleteJob"}},
        // Automation errors are reported too, instead of ending the caller.
        {"call-fails", nullptr, RPC_E_DISCONNECTED, nullptr, FALSE, "OLE Exception: Error Deleting Job c1\n",
         {"Initialize"}},
        {"method-raises", nullptr, S_OK, "DeleteJob", FALSE, "OLE Exception: Error Deleting Job c1: gone\n",
         {"Initialize", "DeleteJob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HookLogLines().clear();
        g_fake = FakeConsole();
        if (c.falseIn)
            g_fake.falseAnswer[c.falseIn] = true;
        if (c.failIn != S_OK)
            g_fake.failure["Initialize"] = c.failIn;
        if (c.raiseIn)
            g_fake.raise[c.raiseIn] = "gone";
        ConsoleJobDriver job;
        ASSERT_TRUE(job.CreateDispatch(ClassOf("ArduneQvxJob")));
        // Starts as TRUE so that an expected FALSE can come only from the call. An exception would
        // leave it TRUE and fail the test twice over.
        BOOL result = TRUE;
        EXPECT_NO_THROW(result = ConsoleDeleteJob(job, "c1", 17));
        EXPECT_EQ(c.result, result);
        EXPECT_TRUE(Logged(c.logLine)) << c.logLine << Joined();
        EXPECT_EQ(c.calls, g_fake.Names());
        if (!g_fake.calls.empty()) {
            // Deleting opens the existing job by its number, 17, where a new job is initialized
            // with 0 and FALSE as the last argument.
            EXPECT_EQ((std::vector<std::string>{"17", "TRUE", "TRUE"}), g_fake.calls[0].args);
        }
    }

    // Without a repository the job id cannot be read: logged, FALSE.
    HookLogLines().clear();
    EXPECT_FALSE(QELApp::DeleteTavoJob("c1", 3));
    EXPECT_TRUE(LoggedContaining("QELJob::GetStartedJobIDFromCollectionID Failed.\n"));
}

TEST_F(FakeConsoleClient, ConsoleHelpersPassTheirTexts)
{
    ASSERT_TRUE(theApp.InitRepLogonInfo());
    EXPECT_EQ((std::vector<std::string>{"repo_user", "repo_pw", "repo_svc", "normal"}), theApp.Logon());
    EXPECT_TRUE(Logged("Initializing Tavo Console IDispatch...\n"));

    CString user, password, third;
    ASSERT_TRUE(QELApp::GetPreferredCredentials("ONYX", user, password, third));
    EXPECT_STREQ("pref0", user);
    EXPECT_STREQ("pref1", password);
    EXPECT_STREQ("pref2", third);
    // The three out places follow the type and the name in the call and are recorded as "&"
    // because they are by-reference texts.
    EXPECT_EQ((std::vector<std::string>{"DATABASE", "ONYX", "&", "&", "&"}), g_fake.calls.back().args);

    VARIANT list;
    ASSERT_TRUE(QELApp::DiscoverDatabases(&list));
    // "DATABASE", no text, an empty text, FALSE and the out VARIANT.
    EXPECT_EQ((std::vector<std::string>{"DATABASE", "<null>", "", "FALSE", "<empty>"}), g_fake.calls.back().args);
    ::VariantClear(&list);

    ConsoleDriver console;
    // Attaches to the object that SetUp registered as active, so the call that follows is recorded
    // in the same sequence.
    ASSERT_TRUE(QELApp::AttachConsole(console));
    EXPECT_TRUE(console.RegisterApplication(kProgID));
    EXPECT_EQ((std::vector<std::string>{kProgID}), g_fake.calls.back().args);
}

TEST_F(FakeConsoleClient, ConsoleAnswersFalseOrFails)
{
    // FALSE answers are logged and keep the old logon.
    g_fake.falseAnswer["GetRepLogonInfo"] = true;
    g_fake.logon = {"other", "x", "y", "z"};
    // The texts depend on which tests ran before, so the present state is noted and compared after
    // the refusal.
    std::vector<std::string> before = theApp.Logon();
    EXPECT_FALSE(theApp.InitRepLogonInfo());
    EXPECT_TRUE(Logged("Failed to get repository logon information.\n"));
    EXPECT_EQ(before, theApp.Logon());

    // The FALSE answer from above is still set, but Invoke looks at failure first, so this call
    // fails instead of answering FALSE.
    g_fake.failure["GetRepLogonInfo"] = RPC_E_DISCONNECTED;
    EXPECT_FALSE(theApp.InitRepLogonInfo());
    EXPECT_TRUE(Logged("OLE Exception: Failed to get repository logon credentials.\n"));

    CString user = "keep", password, third;
    g_fake.falseAnswer["GetPreferredCredentials"] = true;
    EXPECT_FALSE(QELApp::GetPreferredCredentials("ONYX", user, password, third));
    EXPECT_TRUE(Logged("Failed to get preferred credentials.\n"));
    EXPECT_STREQ("keep", user);
    g_fake.failure["GetPreferredCredentials"] = E_FAIL;
    EXPECT_FALSE(QELApp::GetPreferredCredentials("ONYX", user, password, third));
    EXPECT_TRUE(Logged("OLE Exception: Failed to get preferred credentials.\n"));

    VARIANT list;
    g_fake.failure["GetObjectList"] = E_FAIL;
    EXPECT_FALSE(QELApp::DiscoverDatabases(&list));
    EXPECT_TRUE(Logged("OLE Exception: Failed to perform database discovery.\n"));
    // A FALSE answer of the console is not looked at.
    g_fake.failure.clear();
    g_fake.falseAnswer["GetObjectList"] = true;
    EXPECT_TRUE(QELApp::DiscoverDatabases(&list));
    ::VariantClear(&list);
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
}

// ---- the console program -----------------------------------------------------------------

// The console stand-in with one node "alpha" whose job script writes what
// it received; notifications of "Ardune.Trace.1.5.5" reach a receiver of
// this test, and the console's log goes to a file.
class RealConsoleClient : public ConsoleClient {
protected:
    static void SetUpTestSuite()
    {
        // This function hides the one of the base fixture, so the registration of the ProgIDs has
        // to be called by name.
        ConsoleClient::SetUpTestSuite();
        s_dir = MakeTempDir("qelconsoleclient");
        ASSERT_FALSE(s_dir.empty());
        std::string root = s_dir + "/alpha";
        // A failed assertion inside the helper only ends the helper; the macro passes the stop on
        // to this function.
        ASSERT_NO_FATAL_FAILURE(WriteEchoNode(root));
        // The section says "Alpha" while the tests submit to "ALPHA" and "alpha", so the console
        // has to match node names without regard to case. The empty role is the source of the
        // empty third text in the credentials test.
        WriteUnixFile(s_dir + "/console.conf",
                      "[repository]\nuser = qel_demo\npassword = demo_pw\nservice = demo\nrole = normal\n"
                      "[node Alpha]\nroot = " + root + "\ndatabase = ONYX\n"
                      "[credentials ONYX]\nuser = system\npassword = manager\nrole =\n");
        WriteUnixFile(s_dir + "/start.inp", "col_name= c1\r\nresubmit= 0\r\n");

        // Notifications of the program's ProgID come to this test; the
        // registration it replaces is put back at the end.
        char value[256] = "";
        // In and out: the size of the buffer on entry, the length of the value on return.
        LONG cb = sizeof(value);
        if (::RegQueryValueA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5\\CLSID", value, &cb) == ERROR_SUCCESS)
            s_previousClsid = value;
        // A class already registered under the ProgID is used as it stands. The key is written
        // only when there was none, and only in that case does TearDownTestSuite delete it. 38 is
        // the length of the class id text, 36 characters and two braces.
        if (s_previousClsid.empty())
            ::RegSetValueA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5\\CLSID", REG_SZ,
                           "{3F0B2C61-7A4D-4E2B-9C55-2B7E6D1A0C01}", 38);

        StartConsole();
        // The receiver is registered before RegisterApplication tells the console the ProgID, so
        // the name already leads to this test when the console learns it.
        ASSERT_TRUE(SUCCEEDED(::RegisterActiveObject(&s_receiver, ClassOf(kProgID), ACTIVEOBJECT_STRONG, &s_cookie)));
        ConsoleDriver console;
        ASSERT_TRUE(QELApp::AttachConsole(console));
        ASSERT_TRUE(console.RegisterApplication(kProgID));
    }

    static void TearDownTestSuite()
    {
        if (s_cookie)
            ::RevokeActiveObject(s_cookie, nullptr);
        // The console is stopped before its directory, which holds its configuration and log, is
        // removed below.
        StopConsole();
        ::CoDisconnectObject(&s_receiver, 0);
        if (s_previousClsid.empty())
            ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5");
        RemoveTree(s_dir);
    }

    static void StartConsole()
    {
        std::string why;
        ASSERT_TRUE(s_console.Start(s_dir + "/console.conf", &why, s_dir + "/console.log")) << why;
    }

    static void StopConsole()
    {
        // Does nothing for a console that is not running. A failure to end is reported without
        // stopping the teardown, so the remaining cleanup still takes place.
        if (s_console.Running() && !s_console.Stop())
            ADD_FAILURE() << "the console did not end";
    }

    static bool WaitFinished(unsigned long id)
    {
        // The wait pumps messages instead of blocking, so that calls from the console process can
        // reach s_receiver meanwhile. The result is false when the time runs out first.
        return PumpUntil([id] { return s_receiver.Finished(id); }, 30000);
    }

    // Reads the file anew on each call. The log covers the whole suite, so a check for a certain
    // job should include its id.
    static std::string ConsoleLog() { return ReadUnixFile(s_dir + "/console.log"); }

    // Static, like the members below, because the console is started once for the suite and shared
    // by its tests; jobs and log lines of one test are still there in the next.
    static std::string s_dir;
    // Empty means that the suite wrote the registry key itself and has to delete it again.
    static std::string s_previousClsid;
    static TestConsoleProcess s_console;
    static Receiver s_receiver;
    static DWORD s_cookie;
};

std::string RealConsoleClient::s_dir;
std::string RealConsoleClient::s_previousClsid;
TestConsoleProcess RealConsoleClient::s_console;
Receiver RealConsoleClient::s_receiver;
DWORD RealConsoleClient::s_cookie = 0;

TEST_F(RealConsoleClient, LogonCredentialsAndDatabasesOfTheConsole)
{
    ASSERT_TRUE(theApp.InitRepLogonInfo());
    EXPECT_EQ((std::vector<std::string>{"qel_demo", "demo_pw", "demo", "normal"}), theApp.Logon());

    CString user, password, third;
    // The section is named "ONYX", so this also checks that the name is found whatever its case.
    ASSERT_TRUE(QELApp::GetPreferredCredentials("onyx", user, password, third));
    EXPECT_STREQ("system", user);
    EXPECT_STREQ("manager", password);
    EXPECT_STREQ("", third);
    EXPECT_FALSE(QELApp::GetPreferredCredentials("NOSUCH", user, password, third));
    EXPECT_TRUE(Logged("Failed to get preferred credentials.\n"));

    VARIANT list;
    ASSERT_TRUE(QELApp::DiscoverDatabases(&list));
    ASSERT_TRUE(V_VT(&list) & VT_ARRAY);
    LONG at = 0;
    VARIANT first;
    ::VariantInit(&first);
    // The elements of this list are VARIANTs, and SafeArrayGetElement copies one out. The copy and
    // the array are therefore cleared separately.
    ASSERT_EQ(S_OK, ::SafeArrayGetElement(V_ARRAY(&list), &at, &first));
    EXPECT_EQ("ONYX", Render(first));
    ::VariantClear(&first);
    ::VariantClear(&list);
}

TEST_F(RealConsoleClient, CommittedJobsReachTheNodeAsSent)
{
    struct Case {
        const char* id;
        BOOL batch;
        std::string input;
        const char* schedule;     // in the console's log line
        const char* inputSeen;    // in the script's output, null: none
    };
    // Both rows pass the schedule "/R=I", but the immediate one must show up as "immediate" in the
    // console's log, because a schedule is sent for batch jobs only.
    const Case cases[] = {
        {"immediate-with-input", FALSE, WindowsPath(s_dir + "/start.inp"), "immediate", "INPUT=col_name= c1"},
        {"batch-without-input", TRUE, "", "/R=I", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CStringList params;
        LONG id = 0;
        ASSERT_TRUE(QELApp::CreateTavoJob("job1", kScript, c.input.c_str(), "/R=I", "ALPHA", "", "", c.batch, TRUE,
                                          Params(params, {"echo", "C:\\home", "30"}), &id));
        // The wait and the log checks below look for this id, so going on without a real one would
        // only produce misleading failures.
        ASSERT_GT(id, 0);
        ASSERT_TRUE(WaitFinished((unsigned long)id)) << ConsoleLog();
        EXPECT_EQ(6u, s_receiver.LastStatus((unsigned long)id)) << s_receiver.Output((unsigned long)id);
        const std::string out = s_receiver.Output((unsigned long)id);
        // The three "{{{...}}}" groups have to arrive as three separate script arguments, which
        // the node script prints joined by "|".
        EXPECT_NE(std::string::npos, out.find("ARGS=echo|C:\\home|30")) << out;
        if (c.inputSeen) {
            EXPECT_NE(std::string::npos, out.find(c.inputSeen)) << out;
        } else {
            EXPECT_EQ(std::string::npos, out.find("INPUT=")) << out;
        }
        std::string committed = "job " + std::to_string(id) + " committed: echo on 1 node(s), schedule " + c.schedule;
        EXPECT_NE(std::string::npos, ConsoleLog().find(committed)) << ConsoleLog();
        // SetUp emptied the list of discovered nodes, so the name stays "ALPHA" as given, although
        // the console knows the node as "Alpha".
        EXPECT_TRUE(Logged("New job submitted with JobId " + std::to_string(id) + " on node ALPHA\n"));
    }
}

TEST_F(RealConsoleClient, RefusalsOfTheConsole)
{
    CStringList params;
    LONG id = 0;
    // An input file that cannot be read: the console refuses the commit.
    EXPECT_FALSE(QELApp::CreateTavoJob("j", kScript, WindowsPath(s_dir + "/missing.inp").c_str(), "", "alpha", "", "",
                                       FALSE, TRUE, Params(params, {"echo"}), &id));
    // The missing file is noticed at Commit and not at SetScript, so the steps before it were all
    // accepted.
    EXPECT_TRUE(Logged("ERROR: Tavo Job Commit.\n"));
    EXPECT_FALSE(LoggedContaining("New job submitted"));
    EXPECT_NE(std::string::npos, ConsoleLog().find("Commit refused: the input file cannot be read"));

    // A node the console does not manage.
    HookLogLines().clear();
    EXPECT_FALSE(QELApp::CreateTavoJob("j", kScript, "", "", "omega", "", "", FALSE, TRUE, Params(params, {"echo"}),
                                       &id));
    // The unknown node is already refused when the destination is set, so this job does not get as
    // far as Commit.
    EXPECT_TRUE(Logged("ERROR: Tavo Job Destination.\n"));

    // A schedule that does not read, for a batch job.
    HookLogLines().clear();
    EXPECT_FALSE(QELApp::CreateTavoJob("j", kScript, "", "/R=X", "alpha", "", "", TRUE, TRUE, Params(params, {"echo"}),
                                       &id));
    // The job has to be a batch job, because an immediate one would not send its schedule and
    // "/R=X" would go unnoticed.
    EXPECT_TRUE(Logged("ERROR: Tavo Job Schedule.\n"));
}

TEST_F(RealConsoleClient, AStartedJobIsDeletedOnce)
{
    // A daily job whose first run is far ahead.
    CStringList params;
    LONG id = 0;
    ASSERT_TRUE(QELApp::CreateTavoJob("later", kScript, "", "/R=D/EV=01/SD=99001/ST=12:00", "alpha", "", "", TRUE,
                                      FALSE, Params(params, {"echo"}), &id));
    // The same id is deleted twice: the first round removes the job, the second finds it gone and
    // must report FALSE.
    for (BOOL expected : {TRUE, FALSE}) {
        HookLogLines().clear();
        ConsoleJobDriver job;
        ASSERT_TRUE(job.CreateDispatch(ClassOf("ArduneQvxJob")));
        EXPECT_EQ(expected, ConsoleDeleteJob(job, "c9", id));
        if (expected) {
            EXPECT_TRUE(Logged("Job c9 Deleted from Tavo\n"));
        } else {
            // Only the start of the line is checked, which leaves open whether Initialize or
            // DeleteJob is the step that refuses.
            EXPECT_TRUE(LoggedContaining("Error Deleting Job (")) << "the second delete";
        }
    }
}

// No console runs: every helper fails without a message.
using NoConsoleClient = ConsoleClient;

TEST_F(NoConsoleClient, EveryHelperFailsQuietly)
{
    // The helpers have to meet an absent console, so the test stops at once if one is running;
    // otherwise the job below would really be submitted.
    ASSERT_FALSE(ConsoleRuns());
    ConsoleDriver console;
    EXPECT_FALSE(QELApp::AttachConsole(console));
    // After a failed attach the driver holds no object, so there is nothing to call or release.
    EXPECT_EQ(nullptr, console.m_lpDispatch);
    EXPECT_FALSE(theApp.InitRepLogonInfo());
    CString user, password, third;
    EXPECT_FALSE(QELApp::GetPreferredCredentials("ONYX", user, password, third));
    VARIANT list;
    EXPECT_FALSE(QELApp::DiscoverDatabases(&list));
    CStringList params;
    LONG id = 0;
    EXPECT_FALSE(QELApp::CreateTavoJob("j", kScript, "", "", "alpha", "", "", FALSE, TRUE, Params(params, {"echo"}),
                                       &id));
    EXPECT_FALSE(QELApp::DeleteTavoJob("c1", 1));
    EXPECT_TRUE(Logged("Error Deleting Job (CreateDispatch) c1\n"));
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    EXPECT_FALSE(LoggedContaining("OLE Exception"));
    // A missing console gives no "ERROR" or "OLE Exception" line: those belong to a console that
    // was reached and then refused or failed.
    EXPECT_FALSE(LoggedContaining("ERROR"));
}

}  // namespace

int main(int argc, char** argv)
{
    // String 164 of the language resources is the notification ProgID.
    return RunWithLanguageResources(argc, argv);
}
