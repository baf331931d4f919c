// Another program talking to the main window the way the shell extension does: WM_COPYDATA
// with a code and a text read from a UTF-16 file, or a posted message with made-up values.
//   CopyDataSender send <window> <code> <text file>|null [nonul]: the exit code is the answer.
//   CopyDataSender post <window> <message> <wParam> <lParam>: 0 once posted.
// Numbers in hexadecimal.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

ULONG_PTR Number(const wchar_t* text)
{
    return static_cast<ULONG_PTR>(_wcstoui64(text, nullptr, 16));
}

std::wstring ReadText(const wchar_t* path)
{
    FILE* file = _wfopen(path, L"rb");
    if (!file) return std::wstring();
    std::wstring text;
    wchar_t unit;
    while (std::fread(&unit, sizeof(unit), 1, file) == 1) text += unit;
    std::fclose(file);
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 5) return 100;
    const std::wstring mode = argv[1];
    HWND window = reinterpret_cast<HWND>(Number(argv[2]));
    if (mode == L"post") {
        if (argc < 6) return 100;
        return ::PostMessageW(window, static_cast<UINT>(Number(argv[3])), static_cast<WPARAM>(Number(argv[4])),
                              static_cast<LPARAM>(Number(argv[5])))
                   ? 0
                   : 101;
    }
    const bool withData = std::wstring(argv[4]) != L"null";
    const bool withNul = !(argc > 5 && std::wstring(argv[5]) == L"nonul");
    std::wstring text = withData ? ReadText(argv[4]) : std::wstring();
    COPYDATASTRUCT data{};
    data.dwData = Number(argv[3]);
    data.cbData = static_cast<DWORD>((text.size() + (withNul ? 1 : 0)) * sizeof(wchar_t));
    data.lpData = withData ? const_cast<wchar_t*>(text.c_str()) : nullptr;
    if (!withData) data.cbData = 0;
    return static_cast<int>(::SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
}
