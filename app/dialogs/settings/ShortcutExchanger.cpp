/*
 * Ties a check box to a set of shortcuts. Loading checks the box when all of them exist. Saving
 * creates the set when the box is checked and the set is incomplete, and removes it when the box
 * is cleared and the set is complete. The first path that fails is reported with the system's
 * error text.
 */
#include "ShortcutExchanger.h"

#include "foundation/file_toolkit/MappedFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResourceStrings.h"
#include "resource.h"

ShortcutExchanger::ShortcutExchanger(IPageLogic& page, int id, const std::vector<ShortcutInfo>& shortcuts,
                                     bool removeFolder)
    : page_(page), id_(id), set_(shortcuts, removeFolder)
{
    page.AddExchanger(this);
}

bool ShortcutExchanger::AllShortcutsExist() const
{
    return set_.AllExist();
}

void ShortcutExchanger::Exchange(bool save)
{
    HWND box = page_.GetItem(id_);
    const bool exists = set_.AllExist();
    if (!save) {
        ::SendMessageW(box, BM_SETCHECK, exists ? BST_CHECKED : BST_UNCHECKED, 0);
        return;
    }
    const bool checked = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    std::wstring failedPath;
    unsigned long error = 0;
    // A set that is only partly present counts as missing: checking creates it, and clearing
    // leaves it as it is.
    if (checked && !exists) set_.Create(failedPath, error);
    else if (!checked && exists) set_.Remove(failedPath, error);
    // An empty failed path means the change worked or there was nothing to do.
    if (failedPath.empty()) return;
    ShowError(MessageFormat(IDS_SHORTCUTS_NOT_CHANGED) % failedPath % std::string(file_toolkit::error_text(error)),
              MessageFormat(IDS_PROGRAM_NAME), MB_OK, ::GetParent(box), true);
}
