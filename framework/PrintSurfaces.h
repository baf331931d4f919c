// The two places a print job's pages go: a printer's spooled document, and enhanced metafiles
// recorded page by page (for a job that is kept, measured or checked rather than printed).
#pragma once

#include "DeviceHandles.h"
#include "PrintJob.h"

#include <windows.h>

#include <string>
#include <vector>

namespace fw {

class CPrinter;

// A document on an open printer, through a device context of its own made with the given
// settings (null: the printer's own).
class PrinterSurface : public IPrintSurface {
public:
    PrinterSurface(const CPrinter& printer, const DEVMODEW* devMode);
    ~PrinterSurface() override;

    // False when no device context could be made for the printer.
    bool IsValid() const { return dc_.Valid(); }
    // The file the next document is written to, in the printer's language, instead of the
    // printer; empty: the printer.
    void SetOutputFile(const std::wstring& path) { outputFile_ = path; }

    PageMetrics GetPageMetrics() const override;
    HDC BeginDocument(const std::wstring& name) override;
    HDC BeginPage() override;
    bool EndPage() override;
    void EndDocument(bool aborted) override;
    void ChangeSettings(const DEVMODEW& devMode) override;

private:
    DeviceContext dc_;
    std::wstring outputFile_;
    bool started_ = false;
};

// Every page an enhanced metafile of a page of the given metrics; the pages are kept for the
// caller when asked to, else each is dropped as soon as it is complete.
class MetafileSurface : public IPrintSurface {
public:
    MetafileSurface(const PageMetrics& metrics, bool keepPages);
    ~MetafileSurface() override;

    PageMetrics GetPageMetrics() const override { return metrics_; }
    HDC BeginDocument(const std::wstring& name) override;
    HDC BeginPage() override;
    bool EndPage() override;
    void EndDocument(bool aborted) override;
    void ChangeSettings(const DEVMODEW&) override {}

    // The completed pages of the last document, when kept; none after an abort.
    const std::vector<EnhMetaFile>& GetPages() const { return pages_; }
    unsigned GetPageCount() const { return pageCount_; }

private:
    PageMetrics metrics_;
    bool keepPages_;
    std::wstring description_;
    DeviceContext reference_;
    HDC page_ = nullptr;   // the page being recorded; closing it makes the metafile
    std::vector<EnhMetaFile> pages_;
    unsigned pageCount_ = 0;
};

// An A4 sheet at 300 pixels per inch without unprintable margins: the page of a metafile job
// when there is no printer to take the page from.
PageMetrics A4At300Dpi();

} // namespace fw
