// What the viewer's tests share: the resource library, files of lines, an index waited for,
// settings in a folder of the test's own, and message boxes answered without a window.
#pragma once

#include "dialogs/viewer/ActiveFile.h"
#include "foundation/MessageBoxPresenter.h"
#include "TestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewertest {

// Lexorn.dll as the source of strings, dialogs and icons, and the timer window of the thread.
void UseLexornAndTimers();

// Lines "line 0", "line 1", ... each ended by CR LF.
std::string NumberedLines(int count);

// Waits until the condition holds, dispatching the thread's messages meanwhile; false when
// it does not hold within the time.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 20000);

// A file of the given bytes, opened and indexed to its end.
class IndexedActiveFile {
public:
    explicit IndexedActiveFile(const std::string& bytes, const std::wstring& name = L"file.txt");
    testsupport::TempDir dir;
    std::wstring path;
    std::unique_ptr<viewer::ActiveFile<char>> file;
};

// The process's settings at their defaults, saved to a Settings.xml in a fresh folder.
class SettingsInFolder {
public:
    SettingsInFolder();
    std::wstring Path() const { return dir / L"Settings.xml"; }
    testsupport::TempDir dir;
};

// Message boxes answered at once with a given button and recorded.
class RecordingBoxes : public IMessageBoxPresenter {
public:
    struct Box {
        std::wstring text;
        std::wstring caption;
        unsigned style;
    };
    explicit RecordingBoxes(int answer = IDOK);
    ~RecordingBoxes() override;
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, unsigned style) override;
    int ShowCustomBox(HWND, const std::wstring&, const ControlList&, const CancelHook&) override { return -1; }
    std::vector<Box> boxes;
    int answer;

private:
    IMessageBoxPresenter* previous_;
};

} // namespace viewertest
