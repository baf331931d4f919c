// A list view with check boxes and the indices of its checked rows. The page gives the row names
// (and may disable the list) before the first load; the rows are made once, and loading only adds
// checks: rows checked on screen stay checked.
#pragma once

#include "PageLogic.h"
#include "settings/Property.h"

#include <string>
#include <vector>

class CheckListExchanger : public IExchangeLogic {
public:
    using Target = AutoSaveProperty<std::vector<int>>;

    CheckListExchanger(Target* target, IPageLogic& page, int id);
    CheckListExchanger(const CheckListExchanger&) = delete;
    CheckListExchanger& operator=(const CheckListExchanger&) = delete;

    void SetRowNames(const std::vector<std::wstring>& names) { rowNames_ = names; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    void Exchange(bool save) override;
    // The rows checked on screen, ascending: what saving stores.
    std::vector<int> CheckedRows();
    // No row unchecked (a row without a check-box image counts as checked).
    bool AreAllChecked();
    void SetAllChecked(bool checked);

private:
    HWND List();
    void SetChecked(HWND list, int row, bool checked);

    Target* target_;
    IPageLogic& page_;
    int id_;
    std::vector<std::wstring> rowNames_;
    bool enabled_ = true;
    bool prepared_ = false;
};
