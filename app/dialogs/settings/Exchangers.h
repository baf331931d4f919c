// The exchangers that tie one control of a page to one settings value. Each registers with its
// page when made; loading reads the value through its lock and sets the control, saving reads
// the control and sets the value (an auto-saving value then rewrites the settings file, and a
// failed write is reported by the settings, never thrown from here).
#pragma once

#include "dialogs/DataExchange.h"
#include "PageLogic.h"

#include <windows.h>

#include <string>
#include <vector>

namespace exchange {

// A control of the page and the value it serves.
template <class P, int Id>
class PropertyExchanger : public IExchangeLogic {
public:
    using Value = typename P::value_type;

    PropertyExchanger(P* target, IPageLogic& page) : target_(target), page_(page) { page.AddExchanger(this); }
    PropertyExchanger(const PropertyExchanger&) = delete;
    PropertyExchanger& operator=(const PropertyExchanger&) = delete;

protected:
    HWND Control() const { return page_.GetItem(Id); }
    HWND Page() const { return ::GetParent(Control()); }
    static dialogs::EExchange Direction(bool save)
    {
        return save ? dialogs::EExchange::FromControls : dialogs::EExchange::ToControls;
    }
    P* target_;
    IPageLogic& page_;
};

} // namespace exchange

// A check box and a flag.
template <class P, int Id>
class CheckExchanger : public exchange::PropertyExchanger<P, Id> {
public:
    using exchange::PropertyExchanger<P, Id>::PropertyExchanger;
    void Exchange(bool save) override
    {
        bool checked = this->target_->Get();
        dialogs::ExchangeCheck(this->Page(), Id, checked, this->Direction(save));
        if (save) this->target_->Set(checked);
    }
};

// A drop-down list whose row is the value. Without a chosen row the value stays as it is.
template <class P, int Id>
class ComboExchanger : public exchange::PropertyExchanger<P, Id> {
public:
    using Value = typename P::value_type;
    using exchange::PropertyExchanger<P, Id>::PropertyExchanger;

    void Exchange(bool save) override
    {
        HWND list = this->Control();
        if (!save) {
            ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(RowOf(this->target_->Get())), 0);
            return;
        }
        const LRESULT row = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
        if (row == CB_ERR) return;
        this->target_->Set(ValueOf(static_cast<int>(row)));
    }

protected:
    virtual int RowOf(Value value) const { return static_cast<int>(value); }
    virtual Value ValueOf(int row) const { return static_cast<Value>(row); }
};

// The list mode: the rows are details, icons, list and tiles; small icons (3) has no row of
// its own and shows as tiles, which is what it is saved as.
template <class P, int Id>
class ViewComboExchanger : public ComboExchanger<P, Id> {
public:
    using Value = typename P::value_type;
    using ComboExchanger<P, Id>::ComboExchanger;

protected:
    int RowOf(Value value) const override { return value == static_cast<Value>(4) ? 3 : static_cast<int>(value); }
    Value ValueOf(int row) const override { return static_cast<Value>(row == 3 ? 4 : row); }
};

// A group of radio buttons from the control on: the value is the position of the checked one.
// With none checked the value stays as it is.
template <class P, int Id>
class RadioExchanger : public exchange::PropertyExchanger<P, Id> {
public:
    using Value = typename P::value_type;
    using exchange::PropertyExchanger<P, Id>::PropertyExchanger;

    void Exchange(bool save) override
    {
        int position = static_cast<int>(this->target_->Get());
        dialogs::ExchangeRadio(this->Page(), Id, position, this->Direction(save));
        if (save && position >= 0) this->target_->Set(static_cast<Value>(position));
    }
};

// An edit control and a text, taken whole as typed.
template <class P, int Id>
class TextExchanger : public exchange::PropertyExchanger<P, Id> {
public:
    using exchange::PropertyExchanger<P, Id>::PropertyExchanger;
    void Exchange(bool save) override
    {
        std::wstring text = this->target_->Get();
        dialogs::ExchangeText(this->Page(), Id, text, this->Direction(save));
        if (save) this->target_->Set(text);
    }
};
