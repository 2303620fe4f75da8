// The running console's automation object "ArduneQVXConsole", registered
// in the running-object table: the repository logon it hands out, the
// preferred credentials of a database, its lists of nodes and databases,
// and the registration of programs for their job notifications.
#ifndef CONSOLEOBJECT_H
#define CONSOLEOBJECT_H

#include "consoleconfig.h"
#include "consoledispatch.h"
#include "consolenotifier.h"

// Methods (each answers TRUE or FALSE):
//   GetObjectList(BSTR type, BSTR parent name, BSTR parent type, BOOL, VARIANT* out)
//       "NODE" at the top level (empty parent name): every node;
//       "DATABASE" under ("node", "NODE"): that node's databases;
//       "DATABASE" with an empty parent name: every node's databases, each once.
//       The answer is a one-dimensional array of VARIANTs holding BSTRs,
//       VT_EMPTY when there are none.  FALSE (and VT_EMPTY) for another
//       type or an unknown parent.  The flag is not used.
//   GetRepLogonInfo(BSTR* user, BSTR* password, BSTR* service, BSTR* role)
//       FALSE (four empty texts) when the configuration has no repository.
//   GetPreferredCredentials(BSTR type, BSTR name, BSTR* user, BSTR* password, BSTR* role)
//       for type "DATABASE" and a database with configured credentials;
//       else FALSE and three empty texts.
//   RegisterApplication(BSTR ProgID)
//       the program is ready: its queued notifications are delivered.
class ConsoleObject : public ConsoleDispatch {
public:
    ConsoleObject(const ConsoleConfig& config, ConsoleNotifier& notifier);

protected:
    HRESULT Call(DISPID id, const std::vector<const VARIANT*>& args, bool* result,
                 UINT* argError) override;

private:
    HRESULT GetObjectList(const std::vector<const VARIANT*>& args, bool* result, UINT* argError);
    HRESULT GetRepLogonInfo(const std::vector<const VARIANT*>& args, bool* result);
    HRESULT GetPreferredCredentials(const std::vector<const VARIANT*>& args, bool* result,
                                    UINT* argError);

    const ConsoleConfig& m_config;
    ConsoleNotifier& m_notifier;
};

#endif
