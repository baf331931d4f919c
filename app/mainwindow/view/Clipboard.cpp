#include "Clipboard.h"

#include "framework/FileDropList.h"
#include "IClipboardHandler.h"

#include <boost/make_shared.hpp>

namespace {

// The clipboard opened for the lifetime of the guard, when it could be opened.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard()
    {
        if (open_) ::CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// The system owns the block once it took it.
void PutFileList(fw::GlobalBlock block)
{
    if (::SetClipboardData(CF_HDROP, block.Get())) block.Release();
}

} // namespace

void ClipboardImpl::SetFileList(HWND owner, fw::GlobalBlock block)
{
    OpenedClipboard clipboard(owner);
    if (!clipboard) return;
    ::EmptyClipboard();
    PutFileList(std::move(block));
}

void ClipboardImpl::SetRenderedFileList(fw::GlobalBlock block)
{
    // Emptying here would take the offer away from the very program that asked for it.
    PutFileList(std::move(block));
}

void ClipboardImpl::ReadFileList(HWND owner, IClipboardHandler& handler)
{
    if (!::IsClipboardFormatAvailable(CF_HDROP)) return;
    std::vector<std::wstring> paths;
    {
        OpenedClipboard clipboard(owner);
        if (!clipboard) return;
        HANDLE data = ::GetClipboardData(CF_HDROP);
        if (!data) return;
        paths = fw::ReadDropFiles(data);
    }
    // Closed first: what the handler does may take long (a dialog), and meanwhile every other
    // program may use the clipboard.
    handler.OnPasteFiles(paths);
}

void ClipboardImpl::Clear(HWND owner)
{
    OpenedClipboard clipboard(owner);
    if (clipboard) ::EmptyClipboard();
}

HWND ClipboardImpl::GetOwner()
{
    return ::GetClipboardOwner();
}

Clipboard::Clipboard(IClipboardHandler& handler) : Clipboard(handler, boost::make_shared<ClipboardImpl>()) {}

Clipboard::Clipboard(IClipboardHandler& handler, boost::shared_ptr<IClipboardImpl> impl)
    : handler_(handler), impl_(std::move(impl))
{
}

bool Clipboard::IsFileListAvailable() const
{
    return ::IsClipboardFormatAvailable(CF_HDROP) != FALSE;
}

void Clipboard::OfferFiles(HWND owner)
{
    impl_->SetFileList(owner, fw::GlobalBlock());
}

void Clipboard::RenderFiles(const std::vector<std::wstring>& paths)
{
    const std::vector<BYTE> block = fw::BuildDropFiles(paths);
    if (block.empty()) return;
    fw::GlobalBlock memory = fw::CopyToGlobal(block.data(), block.size());
    if (memory) impl_->SetRenderedFileList(std::move(memory));
}

void Clipboard::PasteFiles(HWND owner)
{
    impl_->ReadFileList(owner, handler_);
}

bool Clipboard::IsOwnFileList(HWND owner) const
{
    return IsFileListAvailable() && impl_->GetOwner() == owner;
}

void Clipboard::Clear(HWND owner)
{
    impl_->Clear(owner);
}
