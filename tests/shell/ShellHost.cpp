// A console program that plays the file manager: it creates the extension's class through its
// registration (CoCreateInstance), hands it each selection given on the command line (paths
// separated by "|") in a dropped-file list, builds the context menu, has every item measured and
// drawn into a memory device context, and prints what it got:
//
//   menu <ids used>
//   item <offset> <width> <height> <text>       the top item is offset 0
//
// --invoke N runs the command of offset N of the last menu ("invoke <result>"); --probe prints the
// answers of the class's other interfaces ("<name> <result>" lines). --shot FILE draws the last
// menu's items one under the other (the second one selected, as under the mouse) into FILE (BMP). --key K (and every key below
// it) and --top-key K (alone) print registry keys of HKEY_CLASSES_ROOT first: "@@K", then for
// each key that exists "[path]" and its values as "name=text" ("(Default)" for the unnamed one).
#include "DropDataObject.h"
#include "Handles.h"
#include "OwnerDraw.h"
#include "RavoShellIds.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using handles::ComPtr;

// With a length of -1 the conversion counts the terminating null, so the string is sized one byte
// short of size and the null written last lands in the string's own terminator; an empty line
// prints just the newline.
void Print(const std::wstring& line)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, &text[0], size, nullptr, nullptr);
    std::fputs((text + "\n").c_str(), stdout);
}

// Eight upper-case hex digits after "0x", as the tests compare them: E_NOINTERFACE prints as
// 0x80004002; the ten characters and the null fit the buffer of 16.
std::wstring Hex(HRESULT hr)
{
    wchar_t text[16];
    swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

// Splits a selection at each "|": "D:\a\x.zip|D:\a\y.7z" gives two paths, text without a bar gives
// one, and empty pieces are kept, so "a||b" gives three and an empty argument gives one empty
// path.
std::vector<std::wstring> Split(const std::wstring& selection)
{
    std::vector<std::wstring> paths;
    size_t start = 0;
    for (;;) {
        size_t bar = selection.find(L'|', start);
        // When no bar is left, npos as the length takes the rest of the text.
        paths.push_back(selection.substr(start, bar == std::wstring::npos ? bar : bar - start));
        if (bar == std::wstring::npos) return paths;
        start = bar + 1;
    }
}

// First command id handed to QueryContextMenu; every printed offset is an item's id minus this, so
// the top item is offset 0.
const UINT kFirstId = 100;

// Measures and draws one item as the file manager does for an owner-drawn one.
void MeasureAndDraw(IContextMenu3* menu, UINT id, const std::wstring& text, UINT offset)
{
    // Measuring comes first because its width and height size both the bitmap and the rectangle
    // the item is drawn into.
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_MENU;
    measure.itemID = id;
    menu->HandleMenuMsg2(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure), nullptr);

    HDC screen = ::GetDC(nullptr);
    handles::Owned<ravoshell::MemoryDCTraits> dc(::CreateCompatibleDC(screen));
    handles::Bitmap bitmap(::CreateCompatibleBitmap(screen, static_cast<int>(measure.itemWidth) + 4,
                                                    static_cast<int>(measure.itemHeight) + 4));
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ previous = ::SelectObject(dc.Get(), bitmap.Get());
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_MENU;
    draw.itemID = id;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.hDC = dc.Get();
    draw.rcItem = {0, 0, static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
    // The "(not drawn)" mark rests on the HRESULT of the draw message, not on this result value.
    LRESULT result = 1;
    HRESULT drawn = menu->HandleMenuMsg2(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw), &result);
    ::SelectObject(dc.Get(), previous);
    Print(L"item " + std::to_wstring(offset) + L" " + std::to_wstring(measure.itemWidth) + L" " +
          std::to_wstring(measure.itemHeight) + L" " + (SUCCEEDED(drawn) ? L"" : L"(not drawn) ") + text);
}

// HRESULT_CODE of QueryContextMenu's answer is the number of ids the extension used, printed as
// the "menu" line; nothing is drawn for a failure or for zero ids. The item at position 0 of the
// popup is taken as the top item holding the submenu, and each submenu item follows it. The result
// is returned so the caller keeps the count.
HRESULT ShowMenu(IContextMenu3* menu)
{
    handles::Menu popup(::CreatePopupMenu());
    HRESULT hr = menu->QueryContextMenu(popup.Get(), 0, kFirstId, kFirstId + 1000, CMF_NORMAL);
    Print(L"menu " + std::to_wstring(HRESULT_CODE(hr)));
    if (FAILED(hr) || HRESULT_CODE(hr) == 0) return hr;
    MENUITEMINFOW top = {};
    top.cbSize = sizeof(top);
    top.fMask = MIIM_SUBMENU | MIIM_ID;
    ::GetMenuItemInfoW(popup.Get(), 0, TRUE, &top);
    MeasureAndDraw(menu, top.wID, L"(top)", 0);
    const int count = ::GetMenuItemCount(top.hSubMenu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_DATA | MIIM_ID;
        ::GetMenuItemInfoW(top.hSubMenu, static_cast<UINT>(i), TRUE, &item);
        // The item data is read as a pointer to the item's wide text, which the extension stores
        // there; a null pointer prints an empty text.
        const wchar_t* text = reinterpret_cast<const wchar_t*>(item.dwItemData);
        MeasureAndDraw(menu, item.wID, text ? text : L"", item.wID - kFirstId);
    }
    return hr;
}

// The items of the menu built last, drawn as the file manager shows the submenu beside its top item.
void DrawMenuInto(IContextMenu3* menu, UINT used, const std::wstring& file)
{
    // Fewer than two ids leaves only the top item, so there is no submenu to draw and no file is
    // written.
    if (used < 2) return;
    std::vector<MEASUREITEMSTRUCT> items;
    // The ids are taken to be consecutive from kFirstId, entry 0 being the top item and the rest
    // the submenu.
    for (UINT id = kFirstId; id < kFirstId + used; ++id) {
        MEASUREITEMSTRUCT measure = {};
        measure.CtlType = ODT_MENU;
        measure.itemID = id;
        menu->HandleMenuMsg2(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure), nullptr);
        // A menu gives an owner-drawn item the room of a check mark beside what it measured.
        measure.itemWidth += static_cast<UINT>(::GetSystemMetrics(SM_CXMENUCHECK));
        items.push_back(measure);
    }
    const int margin = 3;
    const int topWidth = static_cast<int>(items[0].itemWidth) + 24;
    int width = 0, height = 0;
    for (size_t i = 1; i < items.size(); ++i) {
        width = std::max(width, static_cast<int>(items[i].itemWidth));
        height += static_cast<int>(items[i].itemHeight);
    }
    // Layout: the top item at the left margin, the raised frame starting two margins past it, the
    // submenu items one margin inside the frame. With topWidth 100, width 150 and margin 3 the
    // bitmap is 262 wide, the frame spans 106..262 and the items 109..259.
    const int total = topWidth + width + 4 * margin;
    const int totalHeight = height + 2 * margin;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = total;
    // A positive height gives a bottom-up DIB, the row order a BMP file stores, so its bits can be
    // written out unchanged.
    info.bmiHeader.biHeight = totalHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    handles::Owned<ravoshell::MemoryDCTraits> dc(::CreateCompatibleDC(nullptr));
    handles::Bitmap bitmap(::CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    HGDIOBJ previousBitmap = ::SelectObject(dc.Get(), bitmap.Get());
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    // The menu font from the system's non-client metrics, so text is drawn in the font a real menu
    // would use.
    handles::Font font(::CreateFontIndirectW(&metrics.lfMenuFont));
    HGDIOBJ previousFont = ::SelectObject(dc.Get(), font.Get());
    RECT all = {0, 0, total, totalHeight};
    ::FillRect(dc.Get(), &all, ::GetSysColorBrush(COLOR_MENU));
    RECT frame = {topWidth + 2 * margin, 0, total, totalHeight};
    ::DrawEdge(dc.Get(), &frame, EDGE_RAISED, BF_RECT);

    auto draw = [&](UINT id, RECT rect, bool selected) {
        ::SetTextColor(dc.Get(), ::GetSysColor(COLOR_MENUTEXT));
        ::SetBkColor(dc.Get(), ::GetSysColor(COLOR_MENU));
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_MENU;
        item.itemID = id;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = selected ? ODS_SELECTED : 0;
        item.hDC = dc.Get();
        item.rcItem = rect;
        menu->HandleMenuMsg2(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item), nullptr);
    };
    // The top item is drawn selected, as it shows while its submenu is open.
    draw(kFirstId, {margin, margin, margin + topWidth, margin + static_cast<LONG>(items[0].itemHeight)}, true);
    int top = margin;
    for (size_t i = 1; i < items.size(); ++i) {
        const int left = topWidth + 3 * margin;
        draw(kFirstId + static_cast<UINT>(i), {left, top, left + width, top + static_cast<LONG>(items[i].itemHeight)},
             i == 2);
        top += static_cast<int>(items[i].itemHeight);
    }
    ::SelectObject(dc.Get(), previousFont);
    ::SelectObject(dc.Get(), previousBitmap);

    DIBSECTION section = {};
    ::GetObjectW(bitmap.Get(), sizeof(section), &section);
    BITMAPFILEHEADER header = {};
    // 0x4D42 is the "BM" signature in little-endian order; the pixels follow the two headers
    // directly, since a 24-bit image has no colour table.
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    // The image size comes from the DIB section's own header, which GDI filled in when it created
    // the bitmap.
    header.bfSize = header.bfOffBits + section.dsBmih.biSizeImage;
    handles::FileHandle out(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    ::WriteFile(out.Get(), &header, sizeof(header), &written, nullptr);
    ::WriteFile(out.Get(), &section.dsBmih, sizeof(BITMAPINFOHEADER), &written, nullptr);
    ::WriteFile(out.Get(), bits, section.dsBmih.biSizeImage, &written, nullptr);
    Print(L"shot " + file);
}

// Prints the QueryInterface result for IDispatch and, only when one came back, its
// type-information count, the result of fetching type information 0 and of looking up one
// arbitrary name; IPersist is asked for last.
void Probe(IContextMenu3* menu)
{
    ComPtr<IDispatch> dispatch;
    Print(L"dispatch " + Hex(menu->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Put()))));
    if (dispatch) {
        UINT count = 0;
        dispatch->GetTypeInfoCount(&count);
        Print(L"typeinfo-count " + std::to_wstring(count));
        ComPtr<ITypeInfo> info;
        Print(L"typeinfo " + Hex(dispatch->GetTypeInfo(0, LOCALE_NEUTRAL, info.Put())));
        wchar_t name[] = L"Anything";
        LPOLESTR names[] = {name};
        DISPID id = 0;
        Print(L"names " + Hex(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_NEUTRAL, &id)));
    }
    ComPtr<IPersist> persist;
    Print(L"persist " + Hex(menu->QueryInterface(IID_IPersist, reinterpret_cast<void**>(persist.Put()))));
}

// A key that does not open prints nothing, so its "@@" section stays empty, which the registration
// test reads as removed. With below set, subkeys are printed depth first, each under its full path
// from the key named on the command line.
void PrintKey(HKEY parent, const std::wstring& name, const std::wstring& path, bool below)
{
    handles::RegKey key;
    if (::RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return;
    Print(L"[" + path + L"]");
    for (DWORD i = 0;; ++i) {
        wchar_t valueName[256];
        DWORD nameLength = 256;
        BYTE data[4096] = {};
        // The buffer is zeroed and one wide character is held back, so a string value stored
        // without a terminator still ends inside it.
        DWORD size = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        // Enumeration stops at the first failure, which includes running out of values.
        if (::RegEnumValueW(key.Get(), i, valueName, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        std::wstring text = type == REG_DWORD ? std::to_wstring(*reinterpret_cast<DWORD*>(data))
                                              : std::wstring(reinterpret_cast<wchar_t*>(data));
        // A zero name length marks the unnamed value.
        Print((nameLength ? std::wstring(valueName) : std::wstring(L"(Default)")) + L"=" + text);
    }
    if (!below) return;
    for (DWORD i = 0;; ++i) {
        wchar_t child[256];
        DWORD childLength = 256;
        if (::RegEnumKeyExW(key.Get(), i, child, &childLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        PrintKey(key.Get(), child, path + L"\\" + child, true);
    }
}

} // namespace

// Key options print as they are met, before the class is created; every other argument is a
// selection, each initialized and shown in turn, and only the last menu's id count is kept for
// --shot.
int wmain(int argc, wchar_t** argv)
{
    // COM and OLE must be set up before CoCreateInstance; exit code 2 tells this apart from a
    // failed create (1).
    if (FAILED(::OleInitialize(nullptr))) return 2;
    int invoke = -1;
    bool probe = false;
    std::wstring shot;
    std::vector<std::wstring> selections;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--invoke" && i + 1 < argc) {
            invoke = _wtoi(argv[++i]);
        } else if (arg == L"--probe") {
            probe = true;
        } else if (arg == L"--shot" && i + 1 < argc) {
            shot = argv[++i];
        } else if ((arg == L"--key" || arg == L"--top-key") && i + 1 < argc) {
            const std::wstring key = argv[++i];
            Print(L"@@" + key);
            PrintKey(HKEY_CLASSES_ROOT, key, key, arg == L"--key");
        } else {
            selections.push_back(arg);
        }
    }
    {
        ComPtr<IContextMenu3> menu;
        HRESULT hr = ::CoCreateInstance(ravoshell::CLSID_RavoShellExt, nullptr, CLSCTX_INPROC_SERVER, IID_IContextMenu3,
                                        reinterpret_cast<void**>(menu.Put()));
        Print(L"create " + Hex(hr));
        if (FAILED(hr)) return 1;
        ComPtr<IShellExtInit> init;
        menu->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(init.Put()));
        UINT used = 0;
        for (const std::wstring& selection : selections) {
            Print(L"initialize " + Hex(init->Initialize(nullptr, MakeDropDataObject(Split(selection)).Get(), nullptr)));
            used = HRESULT_CODE(ShowMenu(menu.Get()));
        }
        if (!shot.empty()) DrawMenuInto(menu.Get(), used, shot);
        if (invoke >= 0) {
            CMINVOKECOMMANDINFO info = {};
            info.cbSize = sizeof(info);
            // The offset goes in as an integer verb, which the extension reads relative to the
            // first id it was given.
            info.lpVerb = MAKEINTRESOURCEA(invoke);
            info.nShow = SW_SHOWNORMAL;
            Print(L"invoke " + Hex(menu->InvokeCommand(&info)));
        }
        if (probe) Probe(menu.Get());
    }
    // Output is flushed before OLE is shut down, so every printed line is out.
    std::fflush(stdout);
    ::OleUninitialize();
    return 0;
}
