// A thin wrapper over a rebar ("ReBarWindow32"). Owns nothing.
#pragma once

#include "Window.h"

#include <commctrl.h>

namespace fw {

template <class TBase = CWindow>
class CReBarCtrlT : public TBase {
public:
    CReBarCtrlT(HWND hwnd = nullptr) noexcept : TBase(hwnd) {}
    CReBarCtrlT& operator=(HWND hwnd) noexcept { this->m_hWnd = hwnd; return *this; }

    static const wchar_t* GetWndClassName() { return REBARCLASSNAMEW; }

    UINT GetBandCount() const { return static_cast<UINT>(this->SendMessage(RB_GETBANDCOUNT)); }
    // The RBBIM_* mask in info->fMask; cbSize is filled here.
    BOOL GetBandInfo(int index, REBARBANDINFOW* info) const
    {
        info->cbSize = sizeof(REBARBANDINFOW);
        return static_cast<BOOL>(this->SendMessage(RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(info)));
    }
    BOOL SetBandInfo(int index, REBARBANDINFOW* info)
    {
        info->cbSize = sizeof(REBARBANDINFOW);
        return static_cast<BOOL>(this->SendMessage(RB_SETBANDINFOW, index, reinterpret_cast<LPARAM>(info)));
    }
    // index -1 appends.
    BOOL InsertBand(int index, REBARBANDINFOW* info)
    {
        info->cbSize = sizeof(REBARBANDINFOW);
        return static_cast<BOOL>(this->SendMessage(RB_INSERTBANDW, index, reinterpret_cast<LPARAM>(info)));
    }
    BOOL DeleteBand(int index) { return static_cast<BOOL>(this->SendMessage(RB_DELETEBAND, index)); }
    // -1 when no band has the id.
    int IdToIndex(UINT id) const { return static_cast<int>(this->SendMessage(RB_IDTOINDEX, id)); }
    // The band is not hidden (RBBS_HIDDEN); false as well when there is no such band.
    bool IsBandShown(int index) const
    {
        REBARBANDINFOW info{};
        info.fMask = RBBIM_STYLE;
        return GetBandInfo(index, &info) && !(info.fStyle & RBBS_HIDDEN);
    }
    BOOL ShowBand(int index, bool show) { return static_cast<BOOL>(this->SendMessage(RB_SHOWBAND, index, show ? TRUE : FALSE)); }
    BOOL GetRect(int index, RECT* rect) const
    {
        return static_cast<BOOL>(this->SendMessage(RB_GETRECT, index, reinterpret_cast<LPARAM>(rect)));
    }
    void GetBandBorders(int index, RECT* rect) const
    {
        this->SendMessage(RB_GETBANDBORDERS, index, reinterpret_cast<LPARAM>(rect));
    }
    UINT GetBarHeight() const { return static_cast<UINT>(this->SendMessage(RB_GETBARHEIGHT)); }
    UINT GetRowCount() const { return static_cast<UINT>(this->SendMessage(RB_GETROWCOUNT)); }
    BOOL SetBarInfo(REBARINFO* info)
    {
        info->cbSize = sizeof(REBARINFO);
        return static_cast<BOOL>(this->SendMessage(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(info)));
    }
    void MaximizeBand(int index, bool ideal = true) { this->SendMessage(RB_MAXIMIZEBAND, index, ideal ? TRUE : FALSE); }

    // Gives every band the no-gripper style or takes it away again, so bands cannot be
    // dragged to another row or position.
    void LockBands(bool lock)
    {
        UINT count = GetBandCount();
        for (UINT i = 0; i < count; ++i) {
            REBARBANDINFOW info{};
            info.fMask = RBBIM_STYLE;
            if (!GetBandInfo(static_cast<int>(i), &info)) continue;
            const UINT style = info.fStyle;
            if (lock) info.fStyle = (info.fStyle & ~RBBS_GRIPPERALWAYS) | RBBS_NOGRIPPER;
            else info.fStyle &= ~RBBS_NOGRIPPER;
            // Each change lays the whole bar out again.
            if (info.fStyle != style) SetBandInfo(static_cast<int>(i), &info);
        }
    }
};

using CReBarCtrl = CReBarCtrlT<CWindow>;

} // namespace fw
