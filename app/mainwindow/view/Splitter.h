// The main window's client: the folder pane on the left, the item list on the right, and a bar
// between them whose last position is kept in the settings ("splitterPos").
#pragma once

#include <windows.h>

class ISplitterHandler {
public:
    // The left button was released in the splitter; the bar's position in pixels.
    virtual void OnSplitterMoved(int position) = 0;

protected:
    ~ISplitterHandler() = default;
};

class SplitterImpl;

class Splitter : public ISplitterHandler {
public:
    Splitter(HWND parent, const RECT* rect);
    virtual ~Splitter();
    Splitter(const Splitter&) = delete;
    Splitter& operator=(const Splitter&) = delete;

    HWND GetHwnd() const;
    void SetPanes(HWND left, HWND right);
    // A percentage of the splitter's present width.
    void SetSplitterPosPercent(unsigned percent);
    void SetSplitterPos(int pixels);
    int GetSplitterPos() const;
    void SetMinPaneSize(int pixels);
    // 0 left, 1 right: the focus goes there. Refused for a pane that single-pane mode hides.
    void SetActivePane(int pane);
    // The pane holding the focus; when neither does, the one that held it last.
    int GetActivePane();
    // Only the left pane (true) or only the right pane (false).
    void SetSinglePane(bool left);
    void ShowBothPanes();
    bool IsSinglePane() const;

    void OnSplitterMoved(int position) override;

private:
    SplitterImpl* impl_;
    int lastActivePane_ = 0;
};
