/*
 * Keeps the items of one selection's menu together with their actions, inserts them into the file
 * manager's menu as an owner-drawn top item with a submenu, and runs the action of the chosen
 * item. Most actions end by starting the program with a freshly written list file of the stored
 * paths. A drop first offers its paths to a running instance. Items and files must be in place
 * before BuildMenu runs.
 */
#include "ShellHandler.h"

#include "Handles.h"
#include "HandOver.h"
#include "ListDocument.h"
#include "ProgramLauncher.h"
#include "ResourceProvider.h"
#include "ShellToProgram.h"

#include <boost/filesystem/path.hpp>
#include <boost/format.hpp>

namespace ravoshell {

namespace {

// Something is named after the root ("E:\a", "\\server\share", "a"); a drive root or a bare
// server is not.
bool HasRelativePart(const std::wstring& path) { return boost::filesystem::path(path).has_relative_path(); }

std::wstring Quoted(const std::wstring& text) { return (boost::wformat(L"\"%1%\"") % text).str(); }

} // namespace

// Example: the word open and the value C:\a.zip give --open "C:\a.zip".
std::wstring CommandParameters(const wchar_t* word, const std::wstring& value)
{
    return std::wstring(L"--") + word + L" " + Quoted(value);
}

void ShellHandler::AddMenuItem(const std::wstring& text, const boost::function<void()>& action, int32_t iconId)
{
    boost::shared_ptr<MenuItem> item(new MenuItem);
    item->text = text;
    item->action.reset(new boost::function<void()>(action));
    item->iconId = iconId;
    items_.push_back(item);
}

uint32_t ShellHandler::BuildMenu(HMENU menu, uint32_t position, uint32_t firstId)
{
    if (!provider_.IsValid()) return firstId;
    firstCommandId_ = firstId;
    bool named = false;
    for (const std::wstring& file : files_) named = named || HasRelativePart(file);
    if (!named) return firstId;

    handles::Menu submenu(::CreateMenu());
    if (!submenu) return firstId;
    for (size_t i = 0; i < items_.size(); ++i) {
        // Example: firstId 100 with three items gives them ids 101 to 103 and a return value of
        // 104. For an owner-drawn item the last argument is item data pointing into items_, whose
        // texts must stay unchanged while the menu lives.
        if (!::InsertMenuW(submenu.Get(), static_cast<UINT>(i), MF_BYPOSITION | MF_OWNERDRAW,
                           firstId + 1 + i, reinterpret_cast<LPCWSTR>(items_[i]->text.c_str())))
            return firstId;
    }
    MENUITEMINFOW top = {};
    top.cbSize = sizeof(top);
    top.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
    top.fType = MFT_OWNERDRAW;
    top.wID = firstId;
    top.hSubMenu = submenu.Get();
    if (!::InsertMenuItemW(menu, position, TRUE, &top)) return firstId;
    // The file manager's menu owns the submenu now.
    submenu.Release();
    return firstId + 1 + static_cast<uint32_t>(items_.size());
}

void ShellHandler::InvokeCommand(uint32_t offset)
{
    // Offset 0, the top item, runs nothing, and so does any offset beyond the items.
    if (offset < 1 || offset > items_.size()) return;
    (*items_[offset - 1]->action)();
}

void ShellHandler::AddDropFiles(const std::vector<std::wstring>& files)
{
    files_ = files;
    // A list file is written and a hidden program started only when no running instance takes the
    // paths.
    if (!HandOffToRunningInstance()) RunCommandWithList(kWordAddDropFiles, SW_HIDE);
}

bool ShellHandler::HandOffToRunningInstance() { return ravoshell::HandOffToRunningInstance(files_); }

std::wstring ShellHandler::WriteListFile() { return ravoshell::WriteListFile(files_); }

void ShellHandler::RunCommandWithList(const wchar_t* word, int show)
{
    RunMainProgram(provider_, CommandParameters(word, WriteListFile()), show);
}

void ShellHandler::AddFile() { RunCommandWithList(kWordAddFile, SW_SHOWNORMAL); }
void ShellHandler::AddSpecFileName() { RunCommandWithList(kWordAddToNamedZip, SW_HIDE); }
void ShellHandler::AddSpecFileEmail() { RunCommandWithList(kWordAddToNamedZipAndMail, SW_HIDE); }
void ShellHandler::ExtractArchive() { RunCommandWithList(kWordExtractArchive, SW_HIDE); }
void ShellHandler::ExtractHere() { RunCommandWithList(kWordExtractHere, SW_HIDE); }
void ShellHandler::ExtractToFolder() { RunCommandWithList(kWordExtractToFolder, SW_HIDE); }
void ShellHandler::ExtractHereUsingFilenames() { RunCommandWithList(kWordExtractHereUsingFilenames, SW_HIDE); }

void ShellHandler::OpenArchive()
{
    if (files_.empty()) return;
    // Only the first path is opened, and it is passed directly rather than through a list file.
    RunMainProgram(provider_, CommandParameters(kWordOpenArchive, files_.front()), SW_SHOWNORMAL);
}

void ShellHandler::ShowSettings() { RunMainProgram(provider_, std::wstring(L"--") + kWordShowSettings, SW_SHOWNORMAL); }

} // namespace ravoshell
