// The parts a CustomMessageBox is laid out from: icons, word-wrapped texts, vertical space and
// buttons. Parts are placed left to right in rows; a part that ends its row closes the row.
#pragma once

#include "Handles.h"
#include "foundation/MessageBoxPresenter.h"   // IControl

#include <windows.h>

#include <string>

// What a part sees of the box while it is laid out.
class ICustomBoxLayout {
public:
    virtual HWND GetBoxWindow() const = 0;
    virtual int GetRowTop() const = 0;
    virtual int GetNextX() const = 0;
    virtual void SetNextX(int x) = 0;
    virtual int GetBoxWidth() const = 0;
    virtual int GetRowWidth() const = 0;
    virtual void AddRowWidth(int width) = 0;
    virtual int GetRowBottom() const = 0;
    virtual void RaiseRowBottom(int bottom) = 0;
    virtual void AddRowBottom(int height) = 0;
    virtual int GetMaxTextWidth() const = 0;
    virtual HFONT GetBoxFont() const = 0;
    // The text of the template's own control with this id (button captions come from there).
    virtual std::wstring GetTemplateText(int id) const = 0;
    virtual void CloseRow() = 0;

protected:
    ~ICustomBoxLayout() = default;
};

// A button that ends the box with its command id; id 0 is no button, only the row rule.
class CCustomButton : public IControl {
public:
    CCustomButton(int id, bool endsRow = false);
    void Create(ICustomBoxLayout& box) override;
    void Align(ICustomBoxLayout& box) override;
    int GetCommandId() const { return id_; }

private:
    int id_;
    bool endsRow_;
    RECT rect_{};
    HWND window_ = nullptr;
};

// Vertical space below the previous row; always ends its row.
class CEmptyLine : public IControl {
public:
    explicit CEmptyLine(int height);
    void Create(ICustomBoxLayout& box) override;
    void Align(ICustomBoxLayout& box) override;
    int GetHeight() const { return height_; }

private:
    int height_;
};

// The rectangle a text takes from (left, top) in the font selected into dc when it is wrapped
// at maxWidth: at its blanks, and inside a word wider than maxWidth (a long path), so that it
// is never wider than maxWidth.
RECT WrappedTextRect(HDC dc, const std::wstring& text, int left, int top, int maxWidth);

// A block of text, wrapped at the box's maximum text width.
class CText : public IControl {
public:
    CText(const std::wstring& text, bool endsRow = false);
    void Create(ICustomBoxLayout& box) override;
    void Align(ICustomBoxLayout& box) override;
    const std::wstring& GetText() const { return text_; }
    std::wstring GetPlainText() const override { return text_; }

private:
    std::wstring text_;
    bool endsRow_;
    RECT rect_{};
    HWND window_ = nullptr;
};

// A system icon by kind (0 exclamation, 1 asterisk, 2 hand, 3 question; any other kind is no
// icon and takes no space) or the shell's large icon for a file's type.
class Icon : public IControl {
public:
    enum EKind { Exclamation = 0, Asterisk = 1, Hand = 2, Question = 3 };

    Icon(int kind, bool endsRow = false);
    Icon(const std::wstring& path, bool endsRow = false);
    void Create(ICustomBoxLayout& box) override;
    void Align(ICustomBoxLayout& box) override;
    HICON GetIcon() const { return icon_; }

private:
    bool endsRow_;
    HICON icon_ = nullptr;          // shared system icon, or the one owned below
    handles::Icon ownedIcon_;
    RECT rect_{};
    HWND window_ = nullptr;
};
