/*
 * Switches password edits between masked and plain text. It remembers the masking character read
 * from the first non-null edit so that masking can put it back later.
 */
#include "PasswordEditMask.h"

namespace dialogs {

void PasswordEditMask::Apply(std::initializer_list<HWND> edits, bool mask)
{
    for (HWND edit : edits) {
        if (!edit) continue;
        if (!known_) {
            maskChar_ = static_cast<wchar_t>(::SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0));
            known_ = true;
        }
        ::SendMessageW(edit, EM_SETPASSWORDCHAR, mask ? maskChar_ : 0, 0);
        ::RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

} // namespace dialogs
