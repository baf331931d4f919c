// Files handed from Ravo.exe to another program, and lists handed to it, measured from this
// process (another program under the same Wine):
//   clipboard ARCHIVE TEMP  the program shows the archive; every entry of its list is copied
//                           (command 17); then this process asks for the clipboard's file list:
//                           the time GetClipboardData takes, the items' extraction behind it.
//   drag ARCHIVE TEMP       every entry selected and dragged out of the list onto a window of this
//                           process: the time from letting go until the window has the list.
//   handover COUNT TEMP     the shell extension's hand-over of a list of COUNT paths to the
//                           program's window: the time until the program answers; beside it
//                           the same message with a code the program refuses at once, the
//                           time the message itself takes between the programs.
// TEMP is the program's temporary folder. Figures are printed as "name value" pairs ("files" is
// the number of paths received); a run that gives up prints "failed 1". The program's settings
// files are its defaults during the run and put back afterwards.
#include "integration/HandOverList.h"
#include "resource.h"
#include "RunningProgram.h"
#include "Timing.h"
#include "TransferTestSupport.h"

#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace transfertest;

namespace {

UINT CountOf(HDROP drop)
{
    return drop ? ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) : 0;
}

// A window of this process that takes dropped file lists, on a thread of its own so that the
// program's calls reach it while the main thread drives the mouse.
class DropWindow : public IDropTarget {
public:
    DropWindow() : thread_([this] { Run(); })
    {
        WaitUntil([this] { return window_ != nullptr; }, 10000);
    }
    ~DropWindow()
    {
        if (window_) ::PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    POINT Center() const
    {
        RECT rect{};
        ::GetWindowRect(window_, &rect);
        return transfertest::Center(rect);
    }
    std::atomic<bool> entered{false};
    std::atomic<double> droppedAt{0};
    std::atomic<unsigned> files{0};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = iid == IID_IUnknown || iid == IID_IDropTarget ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override
    {
        entered = true;
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override
    {
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (SUCCEEDED(data->GetData(&format, &medium))) {
            files = CountOf(static_cast<HDROP>(medium.hGlobal));
            ::ReleaseStgMedium(&medium);
        }
        droppedAt = Now();
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }

private:
    void Run()
    {
        ::OleInitialize(nullptr);
        HWND window = ::CreateWindowExW(WS_EX_TOPMOST, L"Static", L"", WS_POPUP | WS_BORDER | WS_VISIBLE, 900, 100, 200,
                                        200, nullptr, nullptr, nullptr, nullptr);
        ::RegisterDragDrop(window, this);
        window_ = window;
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.message == WM_CLOSE) break;
            ::DispatchMessageW(&message);
        }
        ::RevokeDragDrop(window);
        ::DestroyWindow(window);
        ::OleUninitialize();
    }

    std::atomic<HWND> window_{nullptr};
    std::thread thread_;
};

int Fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::printf("failed 1\n");
    return 1;
}

std::unique_ptr<RunningProgram> ShowArchive(const std::wstring& archive)
{
    std::unique_ptr<RunningProgram> program(new RunningProgram(L"\"" + archive + L"\""));
    const std::wstring name = archive.substr(archive.rfind(L'\\') + 1);
    const bool shown = program->WaitUntil(
        [&] {
            HWND frame = program->MainWindow();
            HWND list = frame ? program->ListView() : nullptr;
            return list && RunningProgram::Text(frame).find(name) != std::wstring::npos &&
                   RunningProgram::ListCount(list) > 0;
        },
        120000);
    if (!shown) program.reset();
    return program;
}

int Clipboard(const std::wstring& archive)
{
    auto program = ShowArchive(archive);
    if (!program) return Fail("the archive was not shown");
    HWND frame = program->MainWindow();
    const DWORD sequence = ::GetClipboardSequenceNumber();
    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_EDIT_COPY, 1), 0);
    if (!WaitUntil([&] { return ::GetClipboardSequenceNumber() != sequence && ::GetClipboardOwner() == frame; }))
        return Fail("nothing was offered");
    if (!::OpenClipboard(nullptr)) return Fail("the clipboard cannot be opened");
    const double start = Now();
    HANDLE data = ::GetClipboardData(CF_HDROP);
    const double milliseconds = MillisecondsSince(start);
    const UINT files = CountOf(static_cast<HDROP>(data));
    ::CloseClipboard();
    if (!data) return Fail("no data");
    std::printf("clipboard-ms %.1f files %u\n", milliseconds, files);
    return 0;
}

int Drag(const std::wstring& archive)
{
    auto program = ShowArchive(archive);
    if (!program) return Fail("the archive was not shown");
    HWND frame = program->MainWindow();
    HWND list = program->ListView();
    const int count = RunningProgram::ListCount(list);
    ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_EDIT_SELECT_ALL, 1), 0);
    if (!WaitUntil([&] { return ::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == count; }))
        return Fail("the entries were not selected");
    DropWindow target;
    const POINT from = Center(program->ListItemRect(list, 0));
    const POINT beside{from.x + 30, from.y};
    ::SetForegroundWindow(frame);
    MoveMouse(from);
    PressLeftButton();
    GlideMouse(from, beside);
    if (!WaitUntil([&] {
            HWND capture = CaptureOfThreadOf(frame);
            return capture && capture != list;
        }))
        return Fail("the drag did not start");
    GlideMouse(beside, target.Center());
    if (!WaitUntil([&] { return target.entered.load(); })) return Fail("the drag did not reach the window");
    const double start = Now();
    ReleaseLeftButton();
    if (!WaitUntil([&] { return target.droppedAt.load() != 0; }, 600000)) return Fail("nothing was dropped");
    std::printf("drag-ms %.1f files %u\n", 1000.0 * (target.droppedAt - start), target.files.load());
    return 0;
}

int HandOver(unsigned count)
{
    RunningProgram program{std::wstring()};
    if (!program.WaitUntil([&] { return program.MainWindow() != nullptr; }, 60000)) return Fail("no window");
    HWND frame = program.MainWindow();
    std::vector<std::wstring> paths;
    for (unsigned i = 0; i < count; ++i) paths.push_back(L"C:\\handed over\\folder " + std::to_wstring(i / 100) +
                                                         L"\\file " + std::to_wstring(i) + L".txt");
    const std::wstring text = WriteHandOverList(paths);
    COPYDATASTRUCT data{};
    data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.c_str());
    const auto send = [&](ULONG_PTR code, double& milliseconds) {
        data.dwData = code;
        const double start = Now();
        const LRESULT answer = ::SendMessageW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        milliseconds = MillisecondsSince(start);
        return answer;
    };
    double transport = 0;
    double milliseconds = 0;
    if (send(0x4242, transport) != 0) return Fail("an unknown code was taken");
    if (send(0x1106, milliseconds) != 1) return Fail("the list was refused");
    // The add-dropped dialog follows; it is closed again.
    HWND dialog = nullptr;
    program.WaitUntil([&] { return (dialog = program.Dialog()) != nullptr; }, 60000);
    if (dialog) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    std::printf("handover-ms %.1f transport-ms %.1f files %u\n", milliseconds, transport, count);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) return Fail("usage: bench_transfer clipboard|drag ARCHIVE TEMP | handover COUNT TEMP");
    const std::wstring mode = argv[1];
    // The program's temporary folders go where the driver cleans up.
    ::SetEnvironmentVariableW(L"TMP", argv[3]);
    ::SetEnvironmentVariableW(L"TEMP", argv[3]);
    ::OleInitialize(nullptr);
    SavedSettingsFiles settings;
    if (mode == L"clipboard") return Clipboard(argv[2]);
    if (mode == L"drag") return Drag(argv[2]);
    if (mode == L"handover") return HandOver(static_cast<unsigned>(_wtoi(argv[2])));
    return Fail("unknown mode");
}
