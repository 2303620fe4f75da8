// Texts (kyst.h): editing, string resources and "%1" formatting.
#include "kyst.h"

#include "kystate.h"

#include <windows.h>

#include <cctype>
#include <cstdio>

namespace {

// Holds the editing, comparing, resource loading and pattern filling of KYST_String. The editing
// calls build their result in a separate string or change characters in place, while Left and
// Right leave the text alone and return a new one. A KYST_Arg turns its value into text when it is
// built, so Format only splices strings. Resource text goes through LoadFrom, and callers that
// name no module get the one their return address lies in.
std::string NumberText(double v)
{
    char buf[40];
    // Whole numbers inside the range print without point or exponent: 3.0 gives "3", while 0.1
    // gives "0.1" and 1e15 gives "1e+15" by the other branch.
    if (v == static_cast<double>(static_cast<long long>(v)) && v > -1e15 && v < 1e15)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

HMODULE ModuleOf(const void* address)
{
    HMODULE module = nullptr;
    // The flags look up the module that contains the address without taking a reference, so there
    // is nothing to free. If no module contains it, the process's executable is used.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module))
        module = GetModuleHandleA(nullptr);
    return module;
}

bool LoadFrom(HMODULE module, unsigned int id, std::string* out)
{
    out->clear();
    char buf[4096];
    // LoadStringA returns the length without the terminator and cuts longer strings to the buffer.
    // A missing string gives 0, and out then stays empty from the clear above.
    const int n = LoadStringA(module, id, buf, sizeof buf);
    if (n <= 0) return false;
    out->assign(buf, static_cast<size_t>(n));
    return true;
}

}  // namespace

std::string KyNumberText(double v) { return NumberText(v); }

KYST_Arg::KYST_Arg(const KYST_String& text) : m_text(text.Str()) {}
KYST_Arg::KYST_Arg(int value) : m_text(std::to_string(value)) {}
KYST_Arg::KYST_Arg(long value) : m_text(std::to_string(value)) {}
KYST_Arg::KYST_Arg(double value) : m_text(NumberText(value)) {}

KYST_String KYST_String::Left(int count) const
{
    if (count <= 0) return KYST_String();
    return KYST_String(m_text.substr(0, static_cast<size_t>(count)));
}

KYST_String KYST_String::Right(int count) const
{
    if (count <= 0) return KYST_String();
    // Without this test the subtraction below would wrap for a count above the length; Left needs
    // none because substr clamps its count.
    if (static_cast<size_t>(count) >= m_text.size()) return *this;
    return KYST_String(m_text.substr(m_text.size() - static_cast<size_t>(count)));
}

int KYST_String::Find(const char* what, int start) const
{
    // A start equal to the length is allowed; only an empty what is found there.
    if (!what || start < 0 || static_cast<size_t>(start) > m_text.size()) return -1;
    size_t at = m_text.find(what, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void KYST_String::InsertCR()
{
    std::string out;
    out.reserve(m_text.size() + m_text.size() / 16);
    for (size_t i = 0; i < m_text.size(); ++i) {
        // Only a newline without a carriage return before it gets one, so "a\nb" becomes "a\r\nb"
        // and a second call changes nothing.
        if (m_text[i] == '\n' && (i == 0 || m_text[i - 1] != '\r')) out += '\r';
        out += m_text[i];
    }
    m_text.swap(out);
}

void KYST_String::Upper()
{
    for (char& c : m_text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

int KYST_String::CompareNoCase(const KYST_String& other) const
{
    const std::string& a = m_text;
    const std::string& b = other.m_text;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // The cast matters because toupper is undefined for negative char values other than EOF.
        const int x = std::toupper(static_cast<unsigned char>(a[i]));
        const int y = std::toupper(static_cast<unsigned char>(b[i]));
        if (x != y) return x > y ? 1 : -1;
    }
    // With equal beginnings the shorter text sorts first: "AB" against "abc" gives -1.
    if (a.size() == b.size()) return 0;
    return a.size() > b.size() ? 1 : -1;
}

bool KYST_String::LoadMessage(unsigned int id)
{
    // The return address must be taken in this function itself: it lies in the caller's module, so
    // a DLL gets its own strings. Inside a helper it would point back here.
    return LoadFrom(ModuleOf(__builtin_return_address(0)), id, &m_text);
}

bool KYST_String::LoadMessageFrom(void* module, unsigned int id)
{
    return LoadFrom(static_cast<HMODULE>(module), id, &m_text);
}

void KYST_String::Format(const char* pattern, std::initializer_list<KYST_Arg> args)
{
    std::string out;
    // The pattern is copied and the result built aside, so pattern may point into this text's own
    // buffer.
    const std::string p = pattern ? pattern : "";
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '%' && i + 1 < p.size()) {
            const char next = p[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            // One digit is read, so "%12" is argument 1 followed by "2". With two arguments "%3"
            // stays as written. Inserted text is not scanned again.
            if (next >= '1' && next <= '9' && static_cast<size_t>(next - '1') < args.size()) {
                out += (args.begin() + (next - '1'))->Text();
                ++i;
                continue;
            }
        }
        out += p[i];
    }
    m_text.swap(out);
}

void KYST_String::Format(unsigned int id, std::initializer_list<KYST_Arg> args)
{
    std::string pattern;
    // An id that does not load leaves the pattern empty, and the text then becomes empty too.
    LoadFrom(ModuleOf(__builtin_return_address(0)), id, &pattern);
    Format(pattern.c_str(), args);
}
