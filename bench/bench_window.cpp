// The least windowed program: one top-level window that paints itself and ends when closed; the
// start-up time of the program is measured beside it.
#include <windows.h>

namespace {

// Paints each invalid area with the system window colour and posts a quit message when the window
// is destroyed; every other message, closing included, goes to the default procedure, which
// destroys the window on close.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(window, &paint);
        ::FillRect(dc, &paint.rcPaint, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        ::EndPaint(window, &paint);
        return 0;
    }
    // The quit code 1 ends the loop below and becomes the program's exit code.
    case WM_DESTROY:
        ::PostQuitMessage(1);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"BenchWindow";
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowExW(WS_EX_APPWINDOW, L"BenchWindow", L"Bench", WS_OVERLAPPEDWINDOW, 45, 45, 555, 405,
                                    nullptr, nullptr, instance, nullptr);
    ::ShowWindow(window, show);
    ::UpdateWindow(window);
    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on failure, so the loop stops on either.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // After WM_QUIT, wParam holds the code given to PostQuitMessage, here 1.
    return static_cast<int>(message.wParam);
}
