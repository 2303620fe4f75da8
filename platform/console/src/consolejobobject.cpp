// The console job automation object and its class factory
// (consolejobobject.h).
#include "consolejobobject.h"

#include "consolelog.h"
#include "consolevariant.h"

namespace {

// The ids start at 1 because 0 is DISPID_VALUE, which automation reserves for an object's default
// member.
enum {
    kInitialize = 1,
    kSetDestinationsEx,
    kSetScript,
    kSetJobName,
    kSetSchedule,
    kSetNotificationObjectProgID,
    kSetCredentials,
    kCommit,
    kDeleteJob
};

// The number is the method's argument count. The handlers index args up to that count, and only
// SetText looks at args.size(), so a count here and its handler have to change together.
const ConsoleMethod kMethods[] = {
    {"Initialize", kInitialize, 3},
    {"SetDestinationsEx", kSetDestinationsEx, 2},
    {"SetScript", kSetScript, 2},
    {"SetJobName", kSetJobName, 1},
    {"SetSchedule", kSetSchedule, 1},
    {"SetNotificationObjectProgID", kSetNotificationObjectProgID, 1},
    {"SetCredentials", kSetCredentials, 2},
    {"Commit", kCommit, 1},
    {"DeleteJob", kDeleteJob, 0},
};

// An input file larger than this is refused: start input files are a few
// hundred bytes, and the console keeps a job's input in memory.
const DWORD kMaxInputBytes = 1024 * 1024;

// Reads the workstation file `path` (a Windows path, as clients give it).
bool ReadInputFile(const std::string& path, std::string* content)
{
    // Sharing both read and write lets the open succeed while another program still has the file
    // open for writing.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = false;
    LARGE_INTEGER size;
    // The limit also guarantees that the size fits the DWORD that ReadFile takes below.
    if (GetFileSizeEx(h, &size) && size.QuadPart <= kMaxInputBytes) {
        content->assign((size_t)size.QuadPart, '\0');
        DWORD got = 0;
        // An empty file is valid input and needs no read. Otherwise the bytes read must match the
        // size taken above, so a file that shrank in between is a failure and not a text padded
        // with zero bytes.
        ok = content->empty() ||
             (ReadFile(h, &(*content)[0], (DWORD)content->size(), &got, nullptr) &&
              got == content->size());
    }
    CloseHandle(h);
    return ok;
}

}  // namespace

ConsoleJobObject::ConsoleJobObject(const ConsoleConfig& config, ConsoleJobTable& table)
    : ConsoleDispatch(kMethods, sizeof kMethods / sizeof kMethods[0]),
      m_config(config),
      m_table(table)
{
}

ConsoleJobObject::~ConsoleJobObject()
{
    // An attached object leaves the hold alone, and so does one whose job was deleted, because
    // DeleteJob puts the state back to kFresh.
    if (m_state == kCommitted)
        m_table.ReleaseHold(m_id);
}

// A failed HRESULT with argError set reports an argument that could not be converted. A refusal
// because of the object's state or a value's content is S_OK with *result false.
HRESULT ConsoleJobObject::Call(DISPID id, const std::vector<const VARIANT*>& args, bool* result,
                               UINT* argError)
{
    switch (id) {
    case kInitialize:
        return Initialize(args, result, argError);
    case kSetDestinationsEx:
        return SetDestinations(args, result, argError);
    case kSetScript:
        return SetScript(args, result, argError);
    case kSetJobName:
    case kSetSchedule:
    case kSetNotificationObjectProgID:
    case kSetCredentials:
        return SetText(id, args, result, argError);
    case kCommit:
        return Commit(args, result, argError);
    // If the job has left the table meanwhile, say through another object attached to it, the
    // answer is FALSE and this object keeps its state and id.
    case kDeleteJob:
        *result = (m_state == kCommitted || m_state == kAttached) && m_table.Delete(m_id);
        if (*result) {
            m_state = kFresh;
            m_id = 0;
        }
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT ConsoleJobObject::Initialize(const std::vector<const VARIANT*>& args, bool* result,
                                     UINT* argError)
{
    long id = 0, batch = 0, readOnly = 0;
    long* values[] = {&id, &batch, &readOnly};
    // The arguments are converted before the state is looked at, so a wrong type is reported in
    // any state. The loop index is also the argument index: a bad batch flag gives argError 1.
    for (UINT i = 0; i < 3; ++i)
        if (!ArgLong(*args[i], values[i])) {
            *argError = i;
            return DISP_E_TYPEMISMATCH;
        }
    *result = false;
    if (m_state != kFresh || id < 0)
        return S_OK;
    // An object made fresh again by DeleteJob still holds the script flag and input path of its
    // last job, since Commit clears m_spec alone. They are reset here so that they cannot leak
    // into the new draft.
    if (id == 0) {
        m_spec = ConsoleJobSpec();
        m_spec.batch = batch != 0;
        m_spec.readOnly = readOnly != 0;
        m_hasScript = false;
        m_inputPath.clear();
        m_state = kDraft;
        *result = true;
    } else if (m_table.Exists((unsigned long)id)) {
        // Just the id is taken over. The job's spec is not loaded, so an attached job can be
        // deleted but not changed.
        m_id = (unsigned long)id;
        m_state = kAttached;
        *result = true;
    }
    return S_OK;
}

HRESULT ConsoleJobObject::SetDestinations(const std::vector<const VARIANT*>& args, bool* result,
                                          UINT* argError)
{
    std::string type;
    if (!ArgText(*args[0], &type)) {
        *argError = 0;
        return DISP_E_TYPEMISMATCH;
    }
    *result = false;
    if (m_state != kDraft)
        return S_OK;
    std::vector<std::vector<std::string>> columns;
    std::string error;
    if (!ConsoleSameName(type, "NODE")) {
        ConsoleLog("SetDestinationsEx refused: destination type is not NODE");
        return S_OK;
    }
    // Unlike the input files of SetScript, an unreadable array is answered here with FALSE and a
    // log line, not with a type mismatch.
    if (!ReadTextMatrix(*args[1], &columns, &error)) {
        ConsoleLog("SetDestinationsEx refused: %s", error.c_str());
        return S_OK;
    }
    // The list is gathered aside and replaces the draft's list once the last column has passed. If
    // the third of three columns is bad, the draft keeps the destinations it had before the call.
    std::vector<ConsoleJobDestination> destinations;
    for (const std::vector<std::string>& column : columns) {
        // The size is tested first because column[0] may not exist. A null node then stands for
        // both errors, and the size tells them apart for the log.
        const ConsoleNode* node = column.size() == 2 ? m_config.FindNode(column[0]) : nullptr;
        ConsoleJobDestination d;
        if (!node) {
            ConsoleLog("SetDestinationsEx refused: %s", column.size() == 2
                                                            ? "a destination is not a managed node"
                                                            : "each destination needs a node and a parameter text");
            return S_OK;
        }
        // Process arguments end at the first NUL, so a parameter with one inside could not reach a
        // script whole.
        bool textOk = column[1].find('\0') == std::string::npos;
        if (!textOk || !SplitJobParameters(column[1], &d.params) || d.params.empty()) {
            ConsoleLog("SetDestinationsEx refused: the parameter text of node %s is not a list of {{{parameters}}}",
                       node->name.c_str());
            return S_OK;
        }
        // The configured spelling replaces the client's, so that notifications and the
        // running-node set use one name per node.
        d.node = node->name;
        d.root = node->root;
        destinations.push_back(d);
    }
    if (destinations.empty()) {
        ConsoleLog("SetDestinationsEx refused: no destination");
        return S_OK;
    }
    m_spec.destinations = destinations;
    *result = true;
    return S_OK;
}

HRESULT ConsoleJobObject::SetScript(const std::vector<const VARIANT*>& args, bool* result,
                                    UINT* argError)
{
    std::string path;
    if (!ArgText(*args[0], &path)) {
        *argError = 0;
        return DISP_E_TYPEMISMATCH;
    }
    *result = false;
    std::vector<std::string> inputs;
    std::string error;
    if (!ReadTextVector(*args[1], &inputs, &error)) {
        *argError = 1;
        return DISP_E_TYPEMISMATCH;
    }
    if (m_state != kDraft)
        return S_OK;
    std::string name = ScriptFileName(path);
    // A path that ends in a slash has no file name. A single empty input text is refused too,
    // because an empty m_inputPath means that the job has no input.
    if (name.empty() || inputs.size() > 1 || (inputs.size() == 1 && inputs[0].empty())) {
        ConsoleLog("SetScript refused: %s", name.empty() ? "no script file name"
                                                         : "a job takes at most one input file");
        return S_OK;
    }
    // The client's directory is dropped: the script is later looked up by this name in the tree of
    // the destination node.
    m_spec.scriptName = name;
    m_inputPath = inputs.empty() ? std::string() : inputs[0];
    m_hasScript = true;
    *result = true;
    return S_OK;
}

HRESULT ConsoleJobObject::SetText(DISPID id, const std::vector<const VARIANT*>& args,
                                  bool* result, UINT* argError)
{
    std::string text, second;
    if (!ArgText(*args[0], &text)) {
        *argError = 0;
        return DISP_E_TYPEMISMATCH;
    }
    // SetCredentials is the one method routed here with two arguments; for the others `second`
    // stays empty.
    if (args.size() > 1 && !ArgText(*args[1], &second)) {
        *argError = 1;
        return DISP_E_TYPEMISMATCH;
    }
    *result = false;
    if (m_state != kDraft)
        return S_OK;
    switch (id) {
    case kSetJobName:
        m_spec.name = text;
        break;
    case kSetSchedule: {
        std::string error;
        if (!ConsoleSchedule::Parse(text, &m_spec.schedule, &error)) {
            ConsoleLog("SetSchedule refused: %s", error.c_str());
            return S_OK;
        }
        // The text is kept beside the parsed schedule because the job table saves the text and
        // parses it again on restoring.
        m_spec.scheduleText = text;
        break;
    }
    case kSetNotificationObjectProgID:
        m_spec.progId = text;
        break;
    case kSetCredentials:
        // Jobs run as the console's user; the texts are dropped at once.
        break;
    }
    *result = true;
    return S_OK;
}

HRESULT ConsoleJobObject::Commit(const std::vector<const VARIANT*>& args, bool* result,
                                 UINT* argError)
{
    // Writing 0 first checks the out argument before a job exists and leaves the id at 0 on each
    // refusal below.
    HRESULT hr = SetOutLong(*args[0], 0);
    if (FAILED(hr)) {
        *argError = 0;
        return hr;
    }
    *result = false;
    if (m_state != kDraft || m_spec.destinations.empty() || !m_hasScript) {
        ConsoleLog("Commit refused: %s", m_state != kDraft ? "the job is not a new job"
                                         : m_hasScript     ? "the job has no destination"
                                                           : "the job has no script");
        return S_OK;
    }
    // The work is done on a copy, so a refused Commit leaves the draft as it was and the client
    // can correct it and try again.
    ConsoleJobSpec spec = m_spec;
    if (!spec.batch) {
        // Only batch jobs carry a schedule: every other job runs at once.
        spec.schedule = ConsoleSchedule();
        spec.scheduleText.clear();
        spec.name.clear();
    }
    // The file is read now, not in SetScript, so the job gets its content as of Commit and later
    // changes to the file do not reach it.
    if (!m_inputPath.empty()) {
        if (!ReadInputFile(m_inputPath, &spec.inputContent)) {
            ConsoleLog("Commit refused: the input file cannot be read");
            return S_OK;
        }
        spec.hasInput = true;
    }
    std::string error;
    // The table answers 0 when it made no job; a real id is at least 1.
    unsigned long id = m_table.Commit(std::move(spec), &error);
    if (!id) {
        ConsoleLog("Commit refused: %s", error.c_str());
        return S_OK;
    }
    m_id = id;
    m_state = kCommitted;
    m_spec = ConsoleJobSpec();
    *result = true;
    return SetOutLong(*args[0], (long)id);
}

ConsoleJobFactory::ConsoleJobFactory(const ConsoleConfig& config, ConsoleJobTable& table)
    : m_config(config), m_table(table)
{
}

HRESULT WINAPI ConsoleJobFactory::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG WINAPI ConsoleJobFactory::AddRef()
{
    // A fixed non-zero count, as the factory is not freed through its references.
    return 2;
}

ULONG WINAPI ConsoleJobFactory::Release()
{
    return 1;
}

HRESULT WINAPI ConsoleJobFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    ConsoleJobObject* job = new ConsoleJobObject(m_config, m_table);
    HRESULT hr = job->QueryInterface(iid, out);
    // This gives up the creator's reference. After a successful QueryInterface the client holds
    // the object alone; after a failed one this call destroys it.
    job->Release();
    return hr;
}

HRESULT WINAPI ConsoleJobFactory::LockServer(BOOL)
{
    return S_OK;
}
