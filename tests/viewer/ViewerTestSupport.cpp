/*
 * Loads the resource library and timer window, builds test files and a thread-pumping wait, puts
 * the settings in a fresh folder, and swaps in a message-box presenter. RecordingBoxes installs
 * itself on construction and puts the previous presenter back on destruction, so nested instances
 * must end in reverse order.
 */
#include "ViewerTestSupport.h"

#include "DialogDriver.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TimerManager.h"
#include "settings/AutoSaveHelper.h"
#include "settings/SettingManager.h"

namespace viewertest {

void UseLexornAndTimers()
{
    dialogtest::UseLexornResources();
    // When no module is loaded, the resource module stays as it was.
    if (dialogtest::LexornModule()) SetResourceModule(dialogtest::LexornModule());
    GetTimerManager()->Create();
}

std::string NumberedLines(int count)
{
    std::string bytes;
    for (int line = 0; line < count; ++line) bytes += "line " + std::to_string(line) + "\r\n";
    return bytes;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        // The condition is checked before the timeout, so a condition met late still returns true.
        if (::GetTickCount() - start > timeoutMs) return false;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

IndexedActiveFile::IndexedActiveFile(const std::string& bytes, const std::wstring& name) : path(dir / name)
{
    testsupport::WriteFileBytes(path, bytes);
    file.reset(new viewer::ActiveFile<char>(path));
    file->StartIndexing();
    WaitUntil([this] { return !file->IsIndexing(); });
}

SettingsInFolder::SettingsInFolder()
{
    GetSettingManager()->Load(Path());
    // Loading first ties the manager to the new file, and the defaults are then saved into it.
    GetSettingManager()->ResetToDefaults();   // nothing of an earlier test stays
    GetAutoSaveHelperObject().Enable();
    GetSettingManager()->Save();
}

RecordingBoxes::RecordingBoxes(int answerWith) : answer(answerWith), previous_(SetMessageBoxPresenter(this)) {}

RecordingBoxes::~RecordingBoxes() { SetMessageBoxPresenter(previous_); }

int RecordingBoxes::ShowMessageBox(HWND, const std::wstring& text, const std::wstring& caption, unsigned style)
{
    boxes.push_back({text, caption, style});
    return answer;
}

} // namespace viewertest
