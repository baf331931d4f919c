// Viewing files of the archive: the selected files are extracted into a fresh folder of the
// temporary files and handed to one of four ways of opening them, the executors: the internal
// viewer, the program the system associates with the file, a program the user named, or the
// system's open-with dialog. The way is chosen without asking (View), in the open-with dialog
// (OpenWith), or is the system's dialog itself (OpenWithSystemDialog); the choice is
// remembered per extension. Everything here runs on the GUI thread.
#pragma once

#include "IViewHost.h"

#include <boost/function.hpp>

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IMainWindowProvider;
class ITempsManager;

// One extracted file: its full path, and the name of its item.
using ViewedFile = std::pair<std::wstring, std::wstring>;
using ViewedFiles = std::vector<ViewedFile>;
// A way of opening a file; called once for each extracted file.
using ViewExecutor = boost::function<void(const ViewedFile&)>;

struct ViewExecutors {
    ViewExecutor internalViewer;
    ViewExecutor shell;
    ViewExecutor openWithDialog;
    boost::function<ViewExecutor(const std::wstring& program)> specific;
};
// The executors that open files for real; the internal viewer runs over the main window, which
// stays locked while it is open (nothing is locked when mainWindow is null).
ViewExecutors SystemViewExecutors(IMainWindowProvider* mainWindow);

// The remembered choice of the open-with dialog per extension: (end code, program).
using ChoiceDefaults = std::map<std::wstring, std::pair<int, std::wstring>>;

// The choice and program entry the open-with dialog opens with for an extension.
struct OpenWithPreset {
    int choice = 1;
    int programIndex = 0;
    // The extension has no remembered choice yet: it is remembered as the associated program.
    bool rememberAssociated = false;
};
// The preset for an extension; the program of a remembered choice 2 joins the program list
// when it is not there.
OpenWithPreset PresetFor(const std::wstring& extension, const ChoiceDefaults& defaults,
                         std::vector<std::wstring>& programs);

class IViewDlgHandler {
public:
    // The path of a program the user chose, or empty.
    virtual std::wstring OnBrowseProgram() = 0;
    virtual ~IViewDlgHandler() = default;
};

class ViewDlgImpl;

class ViewDlg : public IViewDlgHandler {
public:
    // End codes of the open-with dialog.
    enum EChoice { ChoiceViewer = 0, ChoiceAssociated = 1, ChoiceProgram = 2, ChoiceCancel = 3 };

    ViewDlg(IViewHost& host, ITempsManager& temps, const ViewExecutors& executors);
    ~ViewDlg() override;
    ViewDlg(const ViewDlg&) = delete;
    ViewDlg& operator=(const ViewDlg&) = delete;

    // Opens the selected files the default way for their type, without asking.
    void View();
    // Asks how to open them, remembers the answer for the extension, and opens them.
    void OpenWith();
    // Hands each selected file to the system's open-with dialog.
    void OpenWithSystemDialog();

    std::wstring OnBrowseProgram() override;

    // The way View opens files of the extension: the internal viewer only when it has seen
    // them as text and it was the last choice for them; otherwise the associated program.
    static EChoice DefaultChoice(const std::wstring& extension, const std::map<std::wstring, int>& textKinds,
                                 const ChoiceDefaults& defaults);

private:
    // Extracts the selected files, each to a path of its own below a fresh folder, and, once
    // they are there, opens each with the executor.
    void Execute(const ViewExecutor& executor);
    // The lower-cased extension of the one selected item; empty unless exactly one is selected.
    std::wstring GetSelectedExtension();
    void StoreChoice(const std::wstring& extension, int code);

    std::unique_ptr<ViewDlgImpl> impl_;
    IViewHost& host_;
    ITempsManager& temps_;
    ViewExecutors executors_;
};

// A path as the shell takes it: a path shorter than 260 characters loses its long-path prefix
// ("\\?\UNC\srv\..." becomes "\\srv\..."); a longer one keeps it.
std::wstring StripLongPathPrefix(const std::wstring& path);
// The system's open-with dialog for the file; where the system has none, its "openas" verb;
// where that fails too, a message says so.
void ShowOpenWithDialog(const std::wstring& path);
