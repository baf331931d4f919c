// The status bar's text: how many files the open archive holds and their total size, or a
// fixed text while none is open. GUI thread only.
#pragma once

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <cstdint>
#include <string>

class Archive;

class IStatusController {
public:
    // Writes the text for the open archive (empty: none) into part 0 of the status bar.
    virtual void UpdateStatus(boost::shared_ptr<Archive> archive) = 0;
    virtual ~IStatusController() = default;
};

class StatusController : public IStatusController {
public:
    explicit StatusController(HWND statusBar) : statusBar_(statusBar) {}
    void UpdateStatus(boost::shared_ptr<Archive> archive) override;

    // The text for an archive of that many files and bytes, and without an archive.
    static std::wstring ArchiveText(uint32_t files, uint64_t bytes);
    static std::wstring NoArchiveText();

private:
    HWND statusBar_;
};

boost::shared_ptr<IStatusController> CreateStatusController(HWND statusBar);

// A byte count as the status bar shows it: the number in bytes below 1 KiB, else in KB, MB or
// GB, each rounded up, then a space and the unit.
std::wstring FormatSize(uint64_t bytes);
