/*
 * Ties a check-box list view to a stored list of row indices. List() fetches the control from the
 * page and, the first time it exists, turns on check boxes and full-row selection and applies the
 * enabled flag. Loading inserts the named rows into an empty list and checks the stored indices;
 * saving stores the ascending indices of the checked rows. Each row's check is read and written as
 * its state image index: 1 for unchecked, 2 for checked.
 */
#include "CheckListExchanger.h"

#include <commctrl.h>

namespace {

const UINT kUnchecked = 1;
const UINT kChecked = 2;

UINT StateImage(HWND list, int row)
{
    // The state image index sits in bits 12 to 15 of the item state, so a state of 0x2000 gives
    // index 2, which is checked.
    return (static_cast<UINT>(::SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK)) &
            LVIS_STATEIMAGEMASK) >> 12;
}

} // namespace

CheckListExchanger::CheckListExchanger(Target* target, IPageLogic& page, int id)
    : target_(target), page_(page), id_(id)
{
    page.AddExchanger(this);
}

HWND CheckListExchanger::List()
{
    HWND list = page_.GetItem(id_);
    // Prepared once per exchanger, and only after the page window has the control; a SetEnabled
    // call after this point no longer reaches the control.
    if (!prepared_ && list) {
        prepared_ = true;
        ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        ::EnableWindow(list, enabled_ ? TRUE : FALSE);
    }
    return list;
}

void CheckListExchanger::SetChecked(HWND list, int row, bool checked)
{
    LVITEMW item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(checked ? kChecked : kUnchecked);
    ::SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

void CheckListExchanger::Exchange(bool save)
{
    HWND list = List();
    if (!save) {
        const std::vector<int> checked = target_->Get();
        // Rows are inserted only into an empty list, so a second load keeps the existing rows and
        // their checks and can only add checks.
        if (::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 0) {
            for (size_t i = 0; i < rowNames_.size(); ++i) {
                LVITEMW item{};
                item.mask = LVIF_TEXT;
                item.iItem = static_cast<int>(i);
                item.pszText = const_cast<wchar_t*>(rowNames_[i].c_str());
                ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            }
        }
        // A row that is not there is skipped (to the list view, -1 would mean every row).
        const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row : checked)
            if (row >= 0 && row < count) SetChecked(list, row, true);
        return;
    }
    target_->Set(CheckedRows());
}

std::vector<int> CheckListExchanger::CheckedRows()
{
    HWND list = List();
    std::vector<int> checked;
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        if (StateImage(list, row) == kChecked) checked.push_back(row);
    return checked;
}

bool CheckListExchanger::AreAllChecked()
{
    // Reads the control directly rather than through List(), so this does not prepare the list;
    // only the first rowNames_.size() rows are looked at.
    HWND list = page_.GetItem(id_);
    for (size_t row = 0; row < rowNames_.size(); ++row)
        if (StateImage(list, static_cast<int>(row)) == kUnchecked) return false;
    return true;
}

void CheckListExchanger::SetAllChecked(bool checked)
{
    HWND list = List();
    for (size_t row = 0; row < rowNames_.size(); ++row) SetChecked(list, static_cast<int>(row), checked);
}
