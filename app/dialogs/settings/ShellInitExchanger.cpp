/*
 * Ties a check box to whether the shell extension is registered. Loading shows the registration,
 * and saving switches it only when the box differs. The result, success or the failure reason, is
 * told to the user in a box over the dialog.
 */
#include "ShellInitExchanger.h"

#include "foundation/MessageBoxes.h"
#include "integration/ShellExtensionSwitch.h"
#include "resource.h"

ShellInitExchanger::ShellInitExchanger(IPageLogic& page, int id, bool registeredByDefault)
    : page_(page), id_(id), registeredByDefault_(registeredByDefault)
{
    page.AddExchanger(this);
}

bool ShellInitExchanger::IsAtDefault() const
{
    // The state is read from the system, so it reflects changes made outside the dialog.
    return IsShellExtensionRegistered() == registeredByDefault_;
}

void ShellInitExchanger::ShowDefault()
{
    ::SendMessageW(page_.GetItem(id_), BM_SETCHECK, registeredByDefault_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ShellInitExchanger::Exchange(bool save)
{
    HWND box = page_.GetItem(id_);
    const bool registered = IsShellExtensionRegistered();
    if (!save) {
        ::SendMessageW(box, BM_SETCHECK, registered ? BST_CHECKED : BST_UNCHECKED, 0);
        return;
    }
    const bool checked = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // An unchanged box does nothing, so saving again repeats no switch and no message.
    if (checked == registered) return;
    const std::wstring library = ShellExtensionLibrary();
    const std::wstring reason = SwitchShellExtension(library, checked);
    // The boxes belong to the dialog of the page, which stays modal under them.
    HWND dialog = ::GetAncestor(box, GA_ROOT);
    // A non-empty reason means the switch failed; the reason is shown together with the library
    // path.
    if (!reason.empty()) {
        ShowError(MessageFormat(IDS_SHELL_EXTENSION_SWITCH_FAILED) % library % reason, MessageFormat(IDS_PROGRAM_NAME),
                  MB_OK, dialog);
        return;
    }
    ShowInformation(MessageFormat(checked ? IDS_SHELL_EXTENSION_ON : IDS_SHELL_EXTENSION_OFF),
                    MessageFormat(IDS_PROGRAM_NAME), MB_OK, dialog);
}
