/*
 * Builds the status bar's text and writes it: the open archive's file count and its size, rounded
 * up to KB, MB or GB with unit names from the resources, or a fixed text when no archive is open.
 * UpdateStatus asks the archive for both numbers and sends the text to part 0; it writes nothing
 * when the status bar is not a window. The unit names are loaded on the first use and kept.
 */
#include "StatusController.h"

#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "model/Archive.h"
#include "resource.h"

#include <commctrl.h>

#include <mutex>

namespace {

struct SizeUnits {
    std::wstring bytes, kilobytes, megabytes, gigabytes;
};

// Loaded once, on the first call, and kept for the rest of the process.
const SizeUnits& Units()
{
    // std::call_once runs the loading once, even when two threads ask first; the strings are then
    // read without a lock.
    static std::once_flag once;
    static SizeUnits* units = nullptr;
    std::call_once(once, [] {
        units = new SizeUnits{LoadResourceString(IDS_SIZE_UNIT_BYTES), LoadResourceString(IDS_SIZE_UNIT_KB),
                              LoadResourceString(IDS_SIZE_UNIT_MB), LoadResourceString(IDS_SIZE_UNIT_GB)};
    });
    return *units;
}

// Any remainder adds one: 1025 bytes over 1024 give 1 plus 1, so 2.
uint64_t DivideRoundingUp(uint64_t value, uint64_t divisor)
{
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

} // namespace

std::wstring FormatSize(uint64_t bytes)
{
    const SizeUnits& units = Units();
    // Below 1024 the exact count is shown; from there on each unit rounds up, so 1024 gives "1"
    // KB, 1536 gives "2" KB and 1048575 gives "1024" KB.
    if (bytes < 1024) return std::to_wstring(bytes) + L" " + units.bytes;
    if (bytes < 0x100000) return std::to_wstring(DivideRoundingUp(bytes, 1024)) + L" " + units.kilobytes;
    if (bytes < 0x40000000) return std::to_wstring(DivideRoundingUp(bytes, 0x100000)) + L" " + units.megabytes;
    return std::to_wstring(DivideRoundingUp(bytes, 0x40000000)) + L" " + units.gigabytes;
}

std::wstring StatusController::ArchiveText(uint32_t files, uint64_t bytes)
{
    return (MessageFormat(IDS_STATUS_FILES_SIZE) % MessageFormat::Number(files) % FormatSize(bytes)).str();
}

std::wstring StatusController::NoArchiveText()
{
    return LoadResourceString(IDS_STATUS_NO_ARCHIVE);
}

void StatusController::UpdateStatus(boost::shared_ptr<Archive> archive)
{
    // A status bar that was never made or is already destroyed leaves the call with nothing to do.
    if (!::IsWindow(statusBar_)) return;
    std::wstring text = archive ? ArchiveText(archive->GetFilesCount(boost::shared_ptr<ArchiveFolder>()),
                                              archive->GetFilesSize(boost::shared_ptr<ArchiveFolder>()))
                                : NoArchiveText();
    ::SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

boost::shared_ptr<IStatusController> CreateStatusController(HWND statusBar)
{
    return boost::shared_ptr<IStatusController>(new StatusController(statusBar));
}
