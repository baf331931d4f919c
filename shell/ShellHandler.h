// The menu of one selection and the drop of files onto an archive, behind the extension's COM
// object: the items with their actions, their insertion into the file manager's menu, and the
// start of the program (or the hand-over to a running one) that every action ends in.
#pragma once

#include <windows.h>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ravoshell {

class IResourceProvider;

class IShellHandler {
public:
    virtual void SetFiles(const std::vector<std::wstring>& files) = 0;
    // Inserts the top item and its submenu; returns the next free command id (first when
    // nothing was inserted).
    virtual uint32_t BuildMenu(HMENU menu, uint32_t position, uint32_t firstId) = 0;
    virtual void Reserved() = 0;
    // Offset 0 is the top item, k the submenu's item k - 1.
    virtual void InvokeCommand(uint32_t offset) = 0;
    // The dropped files, the target archive last.
    virtual void AddDropFiles(const std::vector<std::wstring>& files) = 0;
    virtual void DrawItem(HDC dc, RECT rect, uint32_t itemId, bool selected) = 0;
    virtual void MeasureItem(uint32_t& width, uint32_t& height, uint32_t itemId) = 0;
    virtual ~IShellHandler() {}
    virtual std::wstring GetTopLabel() = 0;
    virtual int32_t GetIconId() = 0;
};

class ShellHandler : public IShellHandler {
public:
    struct MenuItem {
        std::wstring text;
        boost::shared_ptr<boost::function<void()>> action;
        int32_t iconId = 0;
    };

    explicit ShellHandler(IResourceProvider& provider) : provider_(provider) {}

    void SetFiles(const std::vector<std::wstring>& files) override { files_ = files; }
    uint32_t BuildMenu(HMENU menu, uint32_t position, uint32_t firstId) override;
    void Reserved() override {}
    void InvokeCommand(uint32_t offset) override;
    void AddDropFiles(const std::vector<std::wstring>& files) override;

    const std::vector<boost::shared_ptr<MenuItem>>& Items() const { return items_; }

    // The actions of the items.
    void AddFile();
    void AddSpecFileName();
    void AddSpecFileEmail();
    void OpenArchive();
    void ExtractArchive();
    void ExtractHere();
    void ExtractToFolder();
    void ExtractHereUsingFilenames();
    void ShowSettings();

protected:
    void AddMenuItem(const std::wstring& text, const boost::function<void()>& action, int32_t iconId);
    void ClearMenuItems() { items_.clear(); }
    IResourceProvider& Provider() { return provider_; }
    const std::vector<std::wstring>& Files() const { return files_; }
    uint32_t FirstCommandId() const { return firstCommandId_; }

private:
    // Writes the stored paths into a new list file and starts the program with the word and the
    // file's quoted path.
    void RunCommandWithList(const wchar_t* word, int show);
    std::wstring WriteListFile();
    bool HandOffToRunningInstance();

    IResourceProvider& provider_;
    std::vector<std::wstring> files_;
    uint32_t firstCommandId_ = 0;
    std::vector<boost::shared_ptr<MenuItem>> items_;
};

// The parameters of the program for a long command word with a value: --word "value".
std::wstring CommandParameters(const wchar_t* word, const std::wstring& value);

} // namespace ravoshell
