// Printing: the print job's page hooks and their order, pages recorded as metafiles, the device
// context's state around a page, and a real printer of the test session (a PDF printer of the
// local print system): its default device, its settings, its device context and the print
// dialog, chosen and cancelled.
#include <gtest/gtest.h>

#include "framework/PrintDialog.h"
#include "framework/Printer.h"
#include "framework/PrintJob.h"
#include "framework/PrintSurfaces.h"
#include "MetafileTexts.h"

#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// A surface that only writes down what the job asked of it; each step can be made to fail.
class RecordingSurface : public fw::IPrintSurface {
public:
    // Shared with RecordingJob, so one vector shows the surface's and the job's steps interleaved
    // in the order they happened.
    std::vector<std::string>& log;
    bool documentFails = false;
    int failingPage = -1;        // BeginPage fails for this page (from 0)
    // Never drawn on; it only has to be non-null, since a null handle is what marks a failed step.
    HDC dc = reinterpret_cast<HDC>(1);

    explicit RecordingSurface(std::vector<std::string>& log) : log(log) {}

    fw::PageMetrics GetPageMetrics() const override { return fw::A4At300Dpi(); }
    HDC BeginDocument(const std::wstring& name) override
    {
        // Each wide character is narrowed to a char, which is enough for the plain names these
        // tests pass.
        log.push_back("start " + std::string(name.begin(), name.end()));
        return documentFails ? nullptr : dc;
    }
    HDC BeginPage() override
    {
        log.push_back("StartPage");
        // pages_ counts every call, the failing one too, and is compared before the increment:
        // failingPage 0 fails the first page, 1 the second.
        return pages_++ == failingPage ? nullptr : dc;
    }
    bool EndPage() override
    {
        log.push_back("EndPage");
        return true;
    }
    void EndDocument(bool aborted) override { log.push_back(aborted ? "AbortDoc" : "EndDoc"); }
    void ChangeSettings(const DEVMODEW&) override { log.push_back("settings"); }

private:
    int pages_ = 0;
};

class RecordingJob : public fw::IPrintJobInfo {
public:
    std::vector<std::string>& log;
    int failingPage = -1;        // PrintPage answers false
    int firstInvalidPage = -1;
    int newSettingsPage = -1;
    DEVMODEW settings{};

    explicit RecordingJob(std::vector<std::string>& log) : log(log) {}

    void BeginPrintJob(HDC) override { log.push_back("begin"); }
    void EndPrintJob(HDC, bool aborted) override { log.push_back(aborted ? "end aborted" : "end"); }
    void PrePrintPage(UINT page, HDC) override { log.push_back("pre " + std::to_string(page)); }
    bool PrintPage(UINT page, HDC) override
    {
        log.push_back("print " + std::to_string(page));
        return static_cast<int>(page) != failingPage;
    }
    void PostPrintPage(UINT page, HDC) override { log.push_back("post " + std::to_string(page)); }
    // Only newSettingsPage gets settings; with 1, the expected log has "settings" after page 0's
    // EndPage and before page 1's StartPage.
    const DEVMODEW* GetNewDevModeForPage(UINT, UINT page) override
    {
        return static_cast<int>(page) == newSettingsPage ? &settings : nullptr;
    }
    // A negative firstInvalidPage means every page is valid; with 2, pages 0 and 1 are valid, and
    // a run over 0 to 2 stops after page 1.
    bool IsValidPage(UINT page) override { return firstInvalidPage < 0 || static_cast<int>(page) < firstInvalidPage; }
};

// The steps of one page that prints without trouble, from StartPage to EndPage.
std::vector<std::string> PageSteps(int page)
{
    const std::string p = std::to_string(page);
    return {"StartPage", "pre " + p, "print " + p, "post " + p, "EndPage"};
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(PrintJob, CallsThePageHooksInOrderAndAbortsAfterAFailedPage)
{
    const std::vector<std::string> start = {"start doc", "begin"};
    struct Case {
        const char* what;
        bool documentFails;
        int surfaceFailsPage, jobFailsPage, firstInvalidPage, newSettingsPage;
        bool printed;
        std::vector<std::string> log;
    };
    // When the device cannot start page 1, the second StartPage returns null, no hook runs for
    // that page and the job ends aborted; when the program fails page 1, its post hook and EndPage
    // still run before the abort; a document that cannot start gets no hooks at all.
    const Case cases[] = {
        {"three pages", false, -1, -1, -1, -1, true,
         Join({start, PageSteps(0), PageSteps(1), PageSteps(2), {"end", "EndDoc"}})},
        {"a document that cannot start", true, -1, -1, -1, -1, false, {"start doc"}},
        {"a page the program fails", false, -1, 1, -1, -1, false,
         Join({start, PageSteps(0), PageSteps(1), {"end aborted", "AbortDoc"}})},
        {"a page the device cannot start", false, 1, -1, -1, -1, false,
         Join({start, PageSteps(0), {"StartPage", "end aborted", "AbortDoc"}})},
        {"the document ends early", false, -1, -1, 2, -1, true,
         Join({start, PageSteps(0), PageSteps(1), {"end", "EndDoc"}})},
        {"new settings from the second page", false, -1, -1, -1, 1, true,
         Join({start, PageSteps(0), {"settings"}, PageSteps(1), PageSteps(2), {"end", "EndDoc"}})},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        RecordingSurface surface(log);
        surface.documentFails = c.documentFails;
        surface.failingPage = c.surfaceFailsPage;
        RecordingJob job(log);
        job.failingPage = c.jobFailsPage;
        job.firstInvalidPage = c.firstInvalidPage;
        job.newSettingsPage = c.newSettingsPage;
        // The last two arguments are the first and last page, both included: 0 and 2 give three
        // pages.
        EXPECT_EQ(c.printed, fw::RunPrintJob(surface, job, L"doc", 0, 2)) << c.what;
        EXPECT_EQ(c.log, log) << c.what;
    }
}

// Draws its page's number at the page's top left.
class NumberingJob : public fw::CPrintJobInfo {
public:
    int failingPage = -1;
    // Draws before answering, so a failed page still has its text on the device context.
    bool PrintPage(UINT page, HDC dc) override
    {
        const std::wstring text = L"page " + std::to_wstring(page);
        ::TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
        return static_cast<int>(page) != failingPage;
    }
};

std::vector<std::wstring> TextsOf(HENHMETAFILE page)
{
    std::vector<std::wstring> texts;
    for (const printtest::DrawnText& drawn : printtest::DrawnTexts(page)) texts.push_back(drawn.text);
    return texts;
}

TEST(PrintJob, RecordsEveryPageAsAMetafileAndKeepsNoneOfAnAbortedDocument)
{
    // With true each page's metafile is kept; the surface made with false below only counts pages.
    fw::MetafileSurface kept(fw::A4At300Dpi(), true);
    NumberingJob job;
    ASSERT_TRUE(fw::RunPrintJob(kept, job, L"numbered", 0, 2));
    ASSERT_EQ(3u, kept.GetPages().size());
    for (unsigned page = 0; page < 3; ++page)
        EXPECT_EQ(std::vector<std::wstring>{L"page " + std::to_wstring(page)}, TextsOf(kept.GetPages()[page].Get()));

    fw::MetafileSurface counted(fw::A4At300Dpi(), false);
    ASSERT_TRUE(fw::RunPrintJob(counted, job, L"numbered", 0, 4));
    // Pages 0 to 4 give five pages counted and none kept.
    EXPECT_EQ(5u, counted.GetPageCount());
    EXPECT_TRUE(counted.GetPages().empty());

    job.failingPage = 1;
    EXPECT_FALSE(fw::RunPrintJob(kept, job, L"numbered", 0, 2));
    // The failed run leaves no pages at all: neither its own page 0 nor the three kept by the
    // earlier run.
    EXPECT_TRUE(kept.GetPages().empty());
}

TEST(PrintJob, APageChangesToTheDeviceContextEndWithThePage)
{
    class Painting : public fw::CPrintJobInfo {
    public:
        bool PrintPage(UINT, HDC dc) override
        {
            ::SetTextColor(dc, RGB(200, 10, 10));
            ::SetTextAlign(dc, TA_RIGHT);
            return true;
        }
    } job;
    // A memory device context compatible with the screen, enough to hold a text color and
    // alignment.
    fw::DeviceContext dc(::CreateCompatibleDC(nullptr));
    const COLORREF color = ::GetTextColor(dc.Get());
    const UINT align = ::GetTextAlign(dc.Get());
    // PrePrintPage and PostPrintPage bracket the page; the test expects the color and alignment
    // that PrintPage set to be gone once PostPrintPage returns.
    job.PrePrintPage(0, dc.Get());
    job.PrintPage(0, dc.Get());
    job.PostPrintPage(0, dc.Get());
    EXPECT_EQ(color, ::GetTextColor(dc.Get()));
    EXPECT_EQ(align, ::GetTextAlign(dc.Get()));
}

fw::GlobalBlock DevNamesBlock(const std::wstring& device, WORD deviceOffset)
{
    // A DEVNAMES header is four WORDs, the size of four wide characters, so the name starts at
    // unit 4; eight more units end it, zeroed by GMEM_ZEROINIT.
    const size_t units = 4 + device.size() + 8;
    fw::GlobalBlock block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, units * sizeof(wchar_t)));
    fw::GlobalLock<wchar_t> text(block.Get());
    // Offsets in DEVNAMES count characters from the block's start; only the device offset is set,
    // and the others stay zero.
    reinterpret_cast<DEVNAMES*>(text.Get())->wDeviceOffset = deviceOffset;
    std::memcpy(text.Get() + 4, device.c_str(), device.size() * sizeof(wchar_t));
    return block;
}

TEST(PrintJob, TheDeviceNameIsReadWithinItsBlock)
{
    EXPECT_EQ(L"Office printer", fw::DeviceNameOf(DevNamesBlock(L"Office printer", 4).Get()));
    // Offset 11 is unit 4 plus the seven characters of "Office ", so the name read starts at
    // "printer".
    EXPECT_EQ(L"printer", fw::DeviceNameOf(DevNamesBlock(L"Office printer", 11).Get()));
    // An offset past the block's end gives an empty name, and so does a null block.
    EXPECT_EQ(L"", fw::DeviceNameOf(DevNamesBlock(L"Office printer", 4000).Get()));
    EXPECT_EQ(L"", fw::DeviceNameOf(nullptr));
}

// The test session's default printer, as the profile names it.
std::wstring DefaultPrinterName()
{
    wchar_t entry[512] = L"";
    ::GetProfileStringW(L"windows", L"device", L"", entry, 512);
    std::wstring name(entry);
    // The profile entry is the name followed by other comma-separated fields; without a comma,
    // find gives npos and the whole entry is the name.
    return name.substr(0, name.find(L','));
}

TEST(Printer, TheDefaultPrinterOpensWithItsSettingsAndADeviceContext)
{
    fw::CPrinter printer;
    ASSERT_TRUE(printer.OpenDefaultPrinter()) << "the test session gives Wine a printer of its print system";
    EXPECT_EQ(DefaultPrinterName(), printer.GetName());

    fw::CDevMode settings;
    ASSERT_TRUE(settings.CopyFromPrinter(printer));
    fw::CDevMode copy;
    ASSERT_TRUE(copy.CopyFromHDEVMODE(settings.Get()));
    fw::GlobalLock<DEVMODEW> original(settings.Get());
    fw::GlobalLock<DEVMODEW> copied(copy.Get());
    ASSERT_TRUE(copied.Get());
    // dmSize covers the public fields and dmDriverExtra the driver's private bytes after them, so
    // the whole structure is compared.
    EXPECT_EQ(0, std::memcmp(original.Get(), copied.Get(), original->dmSize + original->dmDriverExtra));

    fw::PrinterSurface surface(printer, copied.Get());
    ASSERT_TRUE(surface.IsValid());
    const fw::PageMetrics page = surface.GetPageMetrics();
    EXPECT_GT(page.dpiX, 0);
    EXPECT_GT(page.dpiY, 0);
    // In each direction the page's size in device pixels must exceed five inches at its
    // resolution.
    EXPECT_GT(page.width, page.dpiX * 5);    // a sheet some inches wide
    EXPECT_GT(page.height, page.dpiY * 5);

    EXPECT_FALSE(printer.OpenPrinter(L"No such printer"));
    // A failed open leaves the printer closed even though the default printer was open before.
    EXPECT_FALSE(printer.IsOpen());
    EXPECT_FALSE(fw::PrinterSurface(printer, nullptr).IsValid());
}

BOOL CALLBACK FindShownDialog(HWND window, LPARAM found)
{
    wchar_t name[16] = L"";
    ::GetClassNameW(window, name, 16);
    // Only visible windows of the class name Windows gives dialog boxes count; answering FALSE
    // stops the enumeration at the first one.
    if (!::IsWindowVisible(window) || std::wstring(name) != L"#32770") return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Presses a button of the first dialog the thread shows, from a thread of its own; a dialog
// that does not come within the limit is a failure.
class DialogPresser {
public:
    // The thread id is taken here, on the constructing thread, so the search covers the windows of
    // the thread that will run the dialog; pressed_ is declared before thread_ and so is set up
    // before the thread can write it.
    explicit DialogPresser(int button) : thread_([this, button, owner = ::GetCurrentThreadId()] {
        const DWORD start = ::GetTickCount();
        HWND dialog = nullptr;
        // Polls every 20 ms for at most 30 seconds; the unsigned tick difference stays right
        // across a wrap of GetTickCount.
        while (!dialog && ::GetTickCount() - start < 30000) {
            ::EnumThreadWindows(owner, &FindShownDialog, reinterpret_cast<LPARAM>(&dialog));
            if (!dialog) ::Sleep(20);
        }
        // A BN_CLICKED command with the button's id makes the dialog act as if that button was
        // pressed.
        if (dialog) ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        pressed_ = dialog != nullptr;
    })
    {
    }
    // Joins, so the thread never outlives the members it writes, even when a test stops early.
    ~DialogPresser() { Finish(); }
    bool Finish()
    {
        // Finish may run twice, from the test and then from the destructor; the second call only
        // reads the result.
        if (thread_.joinable()) thread_.join();
        return pressed_;
    }

private:
    std::atomic<bool> pressed_{false};
    std::thread thread_;
};

TEST(Printer, ThePrintDialogReturnsTheChosenPrinterOrNothingWhenCancelled)
{
    for (const int button : {IDCANCEL, IDOK}) {
        DialogPresser presser(button);
        // PD_RETURNDC asks the dialog for a printer device context, which is checked after OK.
        fw::CPrintDialog dialog(PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_NOSELECTION | PD_RETURNDC);
        // DoModal blocks this thread in the dialog's modal loop; the presser's thread posts the
        // click that ends it, and the answer is that button's id.
        const INT_PTR answer = dialog.DoModal(nullptr);
        EXPECT_TRUE(presser.Finish()) << "the print dialog came up";
        EXPECT_EQ(button, answer);
        EXPECT_EQ(0u, dialog.GetError());
        if (button == IDOK) {
            EXPECT_EQ(DefaultPrinterName(), dialog.GetDeviceName());
            EXPECT_TRUE(dialog.GetDevMode());
            EXPECT_TRUE(dialog.GetPrinterDC());
        } else {
            // A cancelled dialog gives no device name and no device context.
            EXPECT_EQ(L"", dialog.GetDeviceName());
            EXPECT_FALSE(dialog.GetPrinterDC());
        }
    }
}

} // namespace
