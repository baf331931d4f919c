// Asks for a wildcard mask and selects the list entries whose names match it (template
// IDD_SELECT_FILES). The mask typed last is offered again while the program runs.
#pragma once

#include <boost/function.hpp>

#include <memory>
#include <string>

class SelectFilesDlgImpl;

class SelectFilesDlg {
public:
    // Selects the entries that match a mask (the archive view's selection by mask).
    using Selector = boost::function<void(const std::wstring& mask)>;

    explicit SelectFilesDlg(const Selector& select);
    ~SelectFilesDlg();
    SelectFilesDlg(const SelectFilesDlg&) = delete;
    SelectFilesDlg& operator=(const SelectFilesDlg&) = delete;

    // Runs over the active window of the calling thread; after OK the mask selects and is
    // remembered (an empty mask too).
    void Run();

private:
    std::unique_ptr<SelectFilesDlgImpl> impl_;
    Selector select_;
};
