/*
 * Registers a framework window class once registration succeeds: either a class of the program's
 * own, with DefWindowProcW as its default processing, or a superclass that copies an existing
 * class's settings and keeps that class's procedure as the default. Every registered class gets
 * the shared framework procedure and one extra window slot for the object pointer. A process-wide
 * atom table lets the shared procedure find a window's default processing from its class atom
 * alone.
 */
#include "WindowClass.h"

#include "Module.h"
#include "WindowProcedures.h"

#include <cwchar>
#include <map>

namespace fw {

namespace {

// Atom -> default processing of the framework's classes. Never freed: window procedures may
// still run while the process exits.
struct BaseProcTable {
    std::mutex lock;
    std::map<ATOM, WNDPROC> procs;
};

BaseProcTable& Table()
{
    static BaseProcTable* table = new BaseProcTable;
    return *table;
}

std::wstring MadeUpName(const void* info)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"Ravo:Window:%p", info);
    return buffer;
}

} // namespace

WindowClassInfo::WindowClassInfo(const wchar_t* name, const wchar_t* baseClass, UINT style, HBRUSH background,
                                 const wchar_t* cursor, UINT iconId)
    : iconId(iconId), name_(name ? name : MadeUpName(this)), baseClass_(baseClass ? baseClass : L""), style_(style),
      background_(background), cursor_(cursor)
{
}

ATOM WindowClassInfo::Register()
{
    std::lock_guard<std::mutex> lock(lock_);
    if (atom_) return atom_;

    HINSTANCE instance = GetModule().GetModuleInstance();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    if (!baseClass_.empty()) {
        // System classes are looked up with a null instance first, then this module's own classes.
        if (!::GetClassInfoExW(nullptr, baseClass_.c_str(), &wc) &&
            !::GetClassInfoExW(instance, baseClass_.c_str(), &wc))
            return 0;
        wc.cbSize = sizeof(wc);
        baseProc_ = wc.lpfnWndProc;
    } else {
        wc.style = style_;
        wc.hbrBackground = background_;
        wc.hCursor = cursor_ ? ::LoadCursorW(nullptr, cursor_) : nullptr;
        if (iconId) {
            HINSTANCE resources = GetModule().GetResourceInstance();
            wc.hIcon = ::LoadIconW(resources, MAKEINTRESOURCEW(iconId));
            wc.hIconSm = static_cast<HICON>(::LoadImageW(resources, MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                                          ::GetSystemMetrics(SM_CXSMICON),
                                                          ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
        }
        baseProc_ = ::DefWindowProcW;
    }
    wc.lpfnWndProc = detail::ClassWindowProcedure();
    wc.hInstance = instance;
    wc.lpszClassName = name_.c_str();
    // Adding to the base class's extra bytes keeps them usable and puts the pointer last: with 8
    // base bytes this gives 16, and the pointer sits at offset 8.
    wc.cbWndExtra += static_cast<int>(sizeof(LONG_PTR));   // the object pointer, in the last slot

    ATOM atom = ::RegisterClassExW(&wc);
    // On failure atom_ stays 0, so a later call tries to register again.
    if (!atom) return 0;
    {
        BaseProcTable& table = Table();
        std::lock_guard<std::mutex> tableLock(table.lock);
        table.procs[atom] = baseProc_;
    }
    atom_ = atom;
    return atom_;
}

WNDPROC WindowClassInfo::BaseProcOf(ATOM atom)
{
    BaseProcTable& table = Table();
    std::lock_guard<std::mutex> lock(table.lock);
    auto found = table.procs.find(atom);
    // Atoms never registered here fall back to DefWindowProcW.
    return found == table.procs.end() ? ::DefWindowProcW : found->second;
}

} // namespace fw
