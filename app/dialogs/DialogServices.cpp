#include "DialogServices.h"

#include <atomic>

namespace dialogs {

namespace {
std::atomic<int> g_encryptionMethod{0};
std::atomic<bool> g_dialogOpen{false};
} // namespace

int GetEncryptionMethodSetting() { return g_encryptionMethod.load(); }
void SetEncryptionMethodSetting(int method) { g_encryptionMethod.store(method); }

bool IsDialogOpenFlagSet() { return g_dialogOpen.load(); }

DialogOpenGuard::DialogOpenGuard() { g_dialogOpen.store(true); }
DialogOpenGuard::~DialogOpenGuard() { g_dialogOpen.store(false); }

HWND GetMainWindowHandle() { return nullptr; }

MainWindowLockScope::MainWindowLockScope(bool) {}
MainWindowLockScope::~MainWindowLockScope() {}

} // namespace dialogs

#include "DialogIds.h"
#include "DialogTexts.h"

namespace dialogs {

void ShowDialogWarning(HWND owner, int textId)
{
    ::MessageBoxW(owner, LoadText(textId).c_str(), LoadText(dialog_ids::kTextProgramName).c_str(),
                  MB_OK | MB_ICONWARNING);
}

} // namespace dialogs
