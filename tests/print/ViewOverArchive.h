// The archive view in a stand-in main window over an archive made by 7zz at test time, for the
// printed list and the properties windows: the program's resources, the real engine, a model,
// and the view's list to navigate and focus.
#pragma once

#include "mainwindow/view/ArchiveView.h"
#include "model/ArchiveModel.h"
#include "ViewTestWindows.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace printtest {

// Lexorn.dll as the resource library and the engine beside the tests; once per program.
void UseProgramResources();

class ViewOverArchive {
public:
    ViewOverArchive();
    ~ViewOverArchive();
    ViewOverArchive(const ViewOverArchive&) = delete;
    ViewOverArchive& operator=(const ViewOverArchive&) = delete;

    // Opens the archive and waits until the view shows it; false when it did not.
    bool Open(const std::wstring& path);
    // Enters the folder shown in the list under that name.
    bool Enter(const std::wstring& name);
    // Makes the entry of the list under that name the focused and only selected one.
    bool Focus(const std::wstring& name);
    // The names the list shows, in its order.
    std::vector<std::wstring> ListNames();

    ArchiveModel model;
    boost::shared_ptr<ArchiveView> view;

private:
    int RowOf(const std::wstring& name);

    viewtest::ReflectingHost host_;
};

} // namespace printtest
