// The document: its dispatch interface as the console reaches it, the
// running-object table entry and the console registration, creation with
// and without the repository manager, the embedded item, and the viewer
// sessions it owns.
#include "qeldocfixture.h"

#include "qelcollection.h"
#include "qeldb.h"
#include "qeljob.h"
#include "qeloleserveritem.h"
#include "welkjobnotify.h"

namespace qeltest {
namespace {

// Drives the document through IDispatch, by name and number as an automation client does, rather
// than by its C++ methods. As a parameterised fixture it runs once for each repository backend.
class Document : public DocTest {
protected:
    // FALSE asks MFC not to add a reference, so callers must not release the pointer they get. It
    // stays valid as long as the document does.
    IDispatch* Dispatch() { return doc_->GetIDispatch(FALSE); }

    // Looks up one name and answers DISPID_UNKNOWN for any failure, so that a test can compare the
    // result directly. The name must fit into 64 wide characters with its terminator.
    DISPID IdOf(const char* name)
    {
        WCHAR wide[64];
        MultiByteToWideChar(CP_ACP, 0, name, -1, wide, 64);
        LPOLESTR names[] = {wide};
        DISPID id = DISPID_UNKNOWN;
        HRESULT hr = Dispatch()->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
        return SUCCEEDED(hr) ? id : DISPID_UNKNOWN;
    }

    // Invokes id as a method with args in call order.
    HRESULT Call(DISPID id, std::vector<VARIANT> args)
    {
        // DISPPARAMS wants the last argument first, so a call with a, b, c passes c, b, a. The
        // VARIANTs are copied bit by bit and share their strings with the caller's, who keeps
        // ownership and clears them.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        // No arguments are passed as a null pointer with a count of 0. The second pointer is null
        // because none of the arguments is named.
        DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr,
                             static_cast<UINT>(reversed.size()), 0};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO info = {};
        UINT bad = 0;
        HRESULT hr = Dispatch()->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, &result, &info,
                                        &bad);
        // Whatever the method returned belongs to the caller of Invoke and has to be released
        // here, even though the tests look just at the HRESULT.
        VariantClear(&result);
        return hr;
    }

    // Makes a string argument for Call(). The BSTR is allocated here and the caller must release
    // it with VariantClear. The text must fit into 128 wide characters with its terminator.
    static VARIANT Text(const char* text)
    {
        WCHAR wide[128];
        MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 128);
        VARIANT v;
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = SysAllocString(wide);
        return v;
    }

    static std::string ProgIDKey() { return "Ardune.Trace.1.5.5"; }
};

TEST_P(Document, DispatchInterfaceAsTheConsoleCallsIt)
{
    // The numbers are part of the interface: the calls below use 1, 2 and 3 directly, so
    // renumbering the dispatch map breaks them.
    EXPECT_EQ(1, IdOf("JobNotification"));
    EXPECT_EQ(2, IdOf("StatusChange"));
    EXPECT_EQ(3, IdOf("SetLogonInfoEx"));
    EXPECT_EQ(1, IdOf("jobnotification")) << "names are found without regard to case";
    EXPECT_EQ(DISPID_UNKNOWN, IdOf("Notify"));

    IUnknown* pUnknown = nullptr;
    // A successful QueryInterface adds a reference, so the pointer is released straight away. Only
    // the answer matters here.
    ASSERT_EQ(S_OK, Dispatch()->QueryInterface(IID_IQELDoc, reinterpret_cast<void**>(&pUnknown)));
    pUnknown->Release();

    // JobNotification: a start job of col_a reports that it started.
    ASSERT_TRUE(QELCollection::SetStatus("col_a", 0).Succeeded());
    VARIANT notification;
    VariantInit(&notification);
    ASSERT_EQ(S_OK, WelkPackJobNotification(&notification, 100, "2026-12-26 11:00:00", "alpha", WELK_STATUS_STARTED,
                                            "", 0));
    EXPECT_EQ(S_OK, Call(1, {notification}));
    VariantClear(&notification);
    // The status was set to 0 above, so the "1" shows that the notification went through Invoke
    // into the repository.
    EXPECT_EQ("1", CollectionRows("col_a")[0][1]);

    // StatusChange changes nothing and says nothing.
    QELSeam::Reset();
    VARIANT anything;
    V_VT(&anything) = VT_I4;
    V_I4(&anything) = 6;
    EXPECT_EQ(S_OK, Call(2, {anything}));
    EXPECT_TRUE(QELSeam::LogLines().empty());
    EXPECT_EQ("1", CollectionRows("col_a")[0][1]);

    // SetLogonInfoEx: seven texts, one of them a password, none logged.
    std::vector<VARIANT> texts;
    // The order matters, because Call() hands the texts over as the seven parameters in this
    // order. The second text is the recognisable one that must not turn up in the log.
    for (const char* t : {"scowl", "tapir-secret", "repo", "fourth", "e", "f", "g"})
        texts.push_back(Text(t));
    EXPECT_EQ(S_OK, Call(3, texts));
    for (VARIANT& v : texts)
        VariantClear(&v);
    // Comparing the whole log, rather than searching it for the password, shows that none of the
    // seven texts was written in a line of its own.
    EXPECT_EQ(std::vector<std::string>{"SetLogonInfoEx() called by Tavo\n"}, QELSeam::LogLines());
    // An empty argument list must be turned down by the parameter count.
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, Call(3, {})) << "the seven texts are required";
}

TEST_P(Document, RunningObjectRegistrationAndConsoleRegistration)
{
    // The ProgID names no class here (the fixture hides the program's own
    // registration): the table entry fails with message 6, and the console
    // registration still follows.
    EXPECT_TRUE(doc_->RegisterForNotifications());
    // The failed table entry does not make the call fail: it answered TRUE, showed this one
    // message and still registered its ProgID with the console, as the lines below check.
    ASSERT_EQ(std::vector<unsigned>{6}, QELSeam::MessageNumbers());
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), QELSeam::Messages()[0].style);
    EXPECT_EQ(1, LogLinesWith("CLSIDFromProgID failed in QELDoc."));
    EXPECT_EQ(std::vector<std::string>{"Ardune.Trace.1.5.5"}, QELDocSeam::RegisteredProgIDs());
    EXPECT_EQ(std::vector<std::string>{"Retrieving Pending Job Notifications..."}, QELJobSeam::StatusTexts());

    struct Case {
        const char* name;
        bool reachable;
        BOOL answer;
        // An SCODE other than S_OK makes the console call end in an automation error instead of an
        // answer.
        SCODE thrown;
        BOOL result;
        // Tells the three failures apart, since all of them answer FALSE: 0 when the console could
        // not be reached, 1 when the call got there and was refused or ended in an error.
        size_t registrations;
        const char* logLine;
    } cases[] = {
        {"console not running", false, TRUE, S_OK, FALSE, 0, nullptr},
        {"console refuses", true, FALSE, S_OK, FALSE, 1, nullptr},
        {"automation error", true, TRUE, E_FAIL, FALSE, 1,
         "OLE Exception: Failed to flush queued Tavo job notifications.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both resets come before the settings, so each case starts with an empty record and then
        // arranges its own console behaviour.
        QELSeam::Reset();
        QELDocSeam::Reset();
        QELDocSeam::SetConsoleReachable(c.reachable);
        QELDocSeam::SetRegisterAnswer(c.answer, c.thrown);
        EXPECT_EQ(c.result, doc_->RegisterForNotifications());
        EXPECT_EQ(c.registrations, QELDocSeam::RegisteredProgIDs().size());
        if (c.logLine) {
            EXPECT_EQ(1, LogLinesWith(c.logLine));
        }
    }

    // With the ProgID's class registered, the console finds the document
    // in the table until the registration is revoked.
    HKEY key;
    // Creates the ProgID key and its CLSID subkey in one call. From here on CLSIDFromProgID can
    // resolve the name, which it could not do at the start of the test.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CLASSES_ROOT, (ProgIDKey() + "\\CLSID").c_str(), &key));
    const char clsid[] = "{846F0D06-9103-4B1A-B87D-ABFB73C7A8B0}";
    // sizeof counts the terminating null too, which a REG_SZ value should include.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), sizeof clsid);
    RegCloseKey(key);
    QELSeam::Reset();
    // As the checks around it show, 0 enters the document in the running-object table and 1 takes
    // it out again.
    doc_->RegisterRunningObject(0);
    EXPECT_TRUE(QELSeam::MessageNumbers().empty());
    IUnknown* pFound = nullptr;
    EXPECT_EQ(S_OK, GetActiveObject(CLSID_QELDoc, nullptr, &pFound));
    if (pFound) {
        IDispatch* pDispatch = nullptr;
        EXPECT_EQ(S_OK, pFound->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch)));
        // The table gives back the very interface pointer of this document, so the entry does not
        // stand for some other object.
        EXPECT_EQ(Dispatch(), pDispatch);
        if (pDispatch)
            pDispatch->Release();
        pFound->Release();
    }
    doc_->RegisterRunningObject(1);
    EXPECT_NE(S_OK, GetActiveObject(CLSID_QELDoc, nullptr, &pFound));
    EXPECT_TRUE(QELSeam::LogLines().empty());
    doc_->RegisterRunningObject(1);
    EXPECT_EQ(1, LogLinesWith("RevokeActiveObject failed for Ardune.Trace.1.5.5")) << "a second revoke fails";
    // The subkey goes first, because RegDeleteKey does not remove a key that still has subkeys. If
    // the keys stayed, the next backend's run would find the class and miss the message 6 expected
    // at the start.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, (ProgIDKey() + "\\CLSID").c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, ProgIDKey().c_str());
}

TEST_P(Document, RegistrationHandlesNotificationsKeptBeforeTheSession)
{
    ASSERT_TRUE(QELCollection::SetStatus("col_a", 0).Succeeded());
    // With no repository session the notification below cannot be applied, so the document has to
    // keep it.
    ASSERT_TRUE(QELDb::Disconnect().Succeeded());
    Notify(100, WELK_STATUS_STARTED, "");
    EXPECT_EQ(1, doc_->GetPendingNotificationCount());
    PimoResult r = QELDb::Connect(db_->User().c_str(), db_->Password().c_str(), db_->Service().c_str());
    ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
    // Registration is what works off the kept notifications. The session has to be open again by
    // now, or col_a could not be updated.
    doc_->RegisterForNotifications();
    EXPECT_EQ(0, doc_->GetPendingNotificationCount());
    EXPECT_EQ("1", CollectionRows("col_a")[0][1]);
}

// The administrator flag matters only when there is no console logon: that case passes with no
// repository check, while a user gets message 11. A logon that fails gives message 47 to both.
TEST_P(Document, CreationChecksTheRepositoryUnlessAnAdministratorHasNoLogon)
{
    struct Case {
        const char* name;
        bool admin;
        bool noCredentials;
        std::string connect;
        BOOL result;
        std::vector<unsigned> messages;
    } cases[] = {
        {"administrator without console logon", true, true, "", TRUE, {}},
        {"administrator with a logon", true, false, db_->Connect(), TRUE, {}},
        {"administrator with a bad logon", true, false, "nobody/none@nowhere", FALSE, {47}},
        {"user without console logon", false, true, "", FALSE, {11}},
        {"user with a logon", false, false, db_->Connect(), TRUE, {}},
        {"user with a bad logon", false, false, "nobody/none@nowhere", FALSE, {47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QELSeam::Reset();
        // Has to precede OnNewDocument, which decides by this state. The document is a fresh one
        // per case, so the fixture's own is not affected.
        QELDocSeam::SetAppState(c.admin, c.noCredentials, c.connect);
        QELDoc doc;
        EXPECT_EQ(c.result, doc.OnNewDocument());
        EXPECT_EQ(c.messages, QELSeam::MessageNumbers());
        if (c.messages == std::vector<unsigned>{11}) {
            EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), QELSeam::Messages()[0].style);
        }
    }
    // TRUE lets MFC close the document.
    EXPECT_TRUE(doc_->SaveModified());
}

TEST_P(Document, EmbeddedItemShowsAFixedExtentOfNothing)
{
    COleServerItem* pItem = doc_->OnGetEmbeddedItem();
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ(pItem, doc_->OnGetEmbeddedItem()) << "made once and kept";
    ASSERT_TRUE(pItem->IsKindOf(RUNTIME_CLASS(QELOleServerItem)));
    EXPECT_EQ(doc_, static_cast<QELOleServerItem*>(pItem)->GetDocument());
    // MFC deletes an item with this flag together with its document, so the test does not delete
    // it.
    EXPECT_TRUE(pItem->m_bAutoDelete);

    // Starts at a value other than the expected 3000, so that a handler that answers TRUE without
    // filling in the size is noticed.
    CSize size(1, 1);
    EXPECT_TRUE(pItem->OnGetExtent(DVASPECT_CONTENT, size));
    EXPECT_EQ(3000, size.cx);
    EXPECT_EQ(3000, size.cy);
    for (DVASPECT other : {DVASPECT_THUMBNAIL, DVASPECT_ICON, DVASPECT_DOCPRINT}) {
        CSize untouched(1, 1);
        EXPECT_FALSE(pItem->OnGetExtent(other, untouched)) << other;
        EXPECT_EQ(1, untouched.cx);
    }

    CDC dc;
    // A memory device context is enough, because the test reads back the mapping set by OnDraw and
    // no pixels.
    ASSERT_TRUE(dc.Attach(CreateCompatibleDC(nullptr)));
    CSize drawn(0, 0);
    EXPECT_TRUE(pItem->OnDraw(&dc, drawn));
    EXPECT_EQ(MM_ANISOTROPIC, GetMapMode(dc.m_hDC));
    SIZE ext;
    GetWindowExtEx(dc.m_hDC, &ext);
    EXPECT_EQ(3000, ext.cx);
    EXPECT_EQ(3000, ext.cy);
    // Detaching first takes the handle away from the CDC, whose destructor would otherwise delete
    // it a second time.
    DeleteDC(dc.Detach());
}

// A viewer session stand-in that counts its deletions.
class CountedSession : public CObject {
public:
    explicit CountedSession(int* pDeleted) : m_pDeleted(pDeleted) {}
    // Counts through a pointer, because the object is gone when the test looks. CObject's
    // destructor is virtual, so deleting through a base pointer gets here as well.
    ~CountedSession() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

TEST_P(Document, DeletesItsViewerSessions)
{
    int deleted = 0;
    // Created with new so that the test picks the moment of destruction. Both sessions are handed
    // over without a delete of their own: the list's document owns them.
    QELDoc* pDoc = new QELDoc;
    pDoc->GetViewerSessions().AddTail(new CountedSession(&deleted));
    pDoc->GetViewerSessions().AddTail(new CountedSession(&deleted));
    delete pDoc;
    EXPECT_EQ(2, deleted);
}

INSTANTIATE_TEST_SUITE_P(Backends, Document, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
