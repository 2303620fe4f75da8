// The console's automation object "ArduneQVXConsole" (consoleobject.h).
#include "consoleobject.h"

#include "consolelog.h"
#include "consolevariant.h"

namespace {

// Answers the four automation methods that programs call on the console. Call picks the handler by
// dispatch id; the handlers check the input arguments, look the answer up in the configuration and
// write it into the caller's out-parameters. Outcomes travel two ways: an HRESULT reports an
// argument of the wrong type or one that cannot be written, while the bool result is false for a
// well-formed request that has no answer. RegisterApplication alone acts on something else, the
// notifier.
enum {
    kGetObjectList = 1,
    kGetRepLogonInfo,
    kGetPreferredCredentials,
    kRegisterApplication
};

// The last number is the method's argument count. The handlers index args without checking its
// size, so it must cover the highest index used: GetObjectList writes args[4] and therefore has 5.
const ConsoleMethod kMethods[] = {
    {"GetObjectList", kGetObjectList, 5},
    {"GetRepLogonInfo", kGetRepLogonInfo, 4},
    {"GetPreferredCredentials", kGetPreferredCredentials, 5},
    {"RegisterApplication", kRegisterApplication, 1},
};

// Every out-parameter gets a value (empty texts) before anything can fail,
// so a client never reads what it put there itself.
HRESULT SetOutTexts(const std::vector<const VARIANT*>& args, size_t first,
                    const std::vector<std::string>& texts, UINT* argError)
{
    // Text i goes to argument first + i, and the first failure ends the loop. With first = 2, a
    // failure on the second text reports argument 3.
    for (size_t i = 0; i < texts.size(); ++i) {
        HRESULT hr = SetOutText(*args[first + i], texts[i]);
        if (FAILED(hr)) {
            *argError = (UINT)(first + i);
            return hr;
        }
    }
    return S_OK;
}

}  // namespace

ConsoleObject::ConsoleObject(const ConsoleConfig& config, ConsoleNotifier& notifier)
    : ConsoleDispatch(kMethods, sizeof kMethods / sizeof kMethods[0]),
      m_config(config),
      m_notifier(notifier)
{
}

HRESULT ConsoleObject::Call(DISPID id, const std::vector<const VARIANT*>& args, bool* result,
                            UINT* argError)
{
    switch (id) {
    case kGetObjectList:
        return GetObjectList(args, result, argError);
    case kGetRepLogonInfo: {
        HRESULT hr = SetOutTexts(args, 0, {"", "", "", ""}, argError);
        return FAILED(hr) ? hr : GetRepLogonInfo(args, result);
    }
    case kGetPreferredCredentials:
        return GetPreferredCredentials(args, result, argError);
    case kRegisterApplication: {
        std::string progId;
        if (!ArgText(*args[0], &progId)) {
            *argError = 0;
            return DISP_E_TYPEMISMATCH;
        }
        *result = !progId.empty();
        // An empty ProgID gives a false result with S_OK, and no target is created for it.
        if (*result)
            m_notifier.RegisterApplication(progId);
        return S_OK;
    }
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT ConsoleObject::GetObjectList(const std::vector<const VARIANT*>& args, bool* result,
                                     UINT* argError)
{
    std::string type, parentName, parentType;
    long flag = 0;
    const VARIANT* out = args[4];
    // Arguments 0, 1 and 2 are the type, the parent's name and the parent's type; argError names
    // the first one that is not text.
    for (UINT i = 0; i < 3; ++i) {
        std::string* target = i == 0 ? &type : i == 1 ? &parentName : &parentType;
        if (!ArgText(*args[i], target)) {
            *argError = i;
            return DISP_E_TYPEMISMATCH;
        }
    }
    if (!ArgLong(*args[3], &flag)) {
        *argError = 3;
        return DISP_E_TYPEMISMATCH;
    }
    std::vector<std::string> names;
    // Tells an unknown type or node (false) from a known one that merely has nothing to list (true
    // with an empty list).
    bool known = false;
    if (ConsoleSameName(type, "NODE") && parentName.empty()) {
        known = true;
        for (const ConsoleNode& n : m_config.nodes)
            names.push_back(n.name);
    } else if (ConsoleSameName(type, "DATABASE") && parentName.empty()) {
        known = true;
        for (const ConsoleNode& n : m_config.nodes)
            for (const std::string& db : n.databases) {
                // A database found on several nodes is listed once, in the spelling met first:
                // SALES on one node and sales on the next give just SALES.
                bool seen = false;
                for (const std::string& have : names)
                    seen = seen || ConsoleSameName(have, db);
                if (!seen)
                    names.push_back(db);
            }
    } else if (ConsoleSameName(type, "DATABASE") && ConsoleSameName(parentType, "NODE")) {
        // An unknown node leaves known false and the list empty.
        if (const ConsoleNode* node = m_config.FindNode(parentName)) {
            known = true;
            names = node->databases;
        }
    }
    // The list is written even when nothing was known, so the caller's variable does not keep its
    // old contents.
    HRESULT hr = SetOutTextList(*out, names);
    if (FAILED(hr)) {
        *argError = 4;
        return hr;
    }
    *result = known;
    return S_OK;
}

HRESULT ConsoleObject::GetRepLogonInfo(const std::vector<const VARIANT*>& args, bool* result)
{
    *result = m_config.hasRepository;
    // The four texts stay empty, as Call set them before coming here.
    if (!*result)
        return S_OK;
    UINT ignored = 0;
    HRESULT hr = SetOutTexts(args, 0,
                             {m_config.repositoryUser, m_config.repositoryPassword,
                              m_config.repositoryService, m_config.repositoryRole},
                             &ignored);
    // The log line names the user and the service but leaves out the password.
    if (SUCCEEDED(hr))
        ConsoleLog("repository logon handed out (user %s, service %s)",
                   m_config.repositoryUser.c_str(), m_config.repositoryService.c_str());
    return hr;
}

HRESULT ConsoleObject::GetPreferredCredentials(const std::vector<const VARIANT*>& args,
                                               bool* result, UINT* argError)
{
    // Arguments 2 to 4 are emptied before the inputs are checked, so they hold no old text even
    // after a type mismatch.
    HRESULT hr = SetOutTexts(args, 2, {"", "", ""}, argError);
    if (FAILED(hr))
        return hr;
    std::string type, name;
    if (!ArgText(*args[0], &type)) {
        *argError = 0;
        return DISP_E_TYPEMISMATCH;
    }
    if (!ArgText(*args[1], &name)) {
        *argError = 1;
        return DISP_E_TYPEMISMATCH;
    }
    // Credentials are looked up for databases only; another type, like an unknown name, ends with
    // a false result, S_OK and empty texts.
    const ConsoleCredentials* c =
        ConsoleSameName(type, "DATABASE") ? m_config.FindCredentials(name) : nullptr;
    *result = c != nullptr;
    if (!c)
        return S_OK;
    return SetOutTexts(args, 2, {c->user, c->password, c->role}, argError);
}
