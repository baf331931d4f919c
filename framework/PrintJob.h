// A print job: the pages of a document drawn one after the other onto a print surface (a
// printer, or metafiles recorded page by page), with hooks the program implements around
// every page.
#pragma once

#include <windows.h>

#include <string>

namespace fw {

// What a job asks of the program, in the order it asks (slot order).
class IPrintJobInfo {
public:
    // Before the first page and after the last; aborted after a failed page.
    virtual void BeginPrintJob(HDC dc) = 0;
    virtual void EndPrintJob(HDC dc, bool aborted) = 0;
    // Around the drawing of every page.
    virtual void PrePrintPage(UINT page, HDC dc) = 0;
    // Draws the page; false aborts the job.
    virtual bool PrintPage(UINT page, HDC dc) = 0;
    virtual void PostPrintPage(UINT page, HDC dc) = 0;
    // Settings that change from this page on, or null to keep those of the page before.
    virtual const DEVMODEW* GetNewDevModeForPage(UINT lastPage, UINT page) = 0;
    // False ends the job before the page, as if the document had no more pages.
    virtual bool IsValidPage(UINT page) = 0;

protected:
    ~IPrintJobInfo() = default;
};

// The usual hooks: nothing around the job, the device context's state saved before every page
// and restored after it, one device mode for the whole job, every page valid.
class CPrintJobInfo : public IPrintJobInfo {
public:
    void BeginPrintJob(HDC) override {}
    void EndPrintJob(HDC, bool) override {}
    void PrePrintPage(UINT, HDC dc) override { savedState_ = ::SaveDC(dc); }
    void PostPrintPage(UINT, HDC dc) override
    {
        if (savedState_) ::RestoreDC(dc, savedState_);
        savedState_ = 0;
    }
    const DEVMODEW* GetNewDevModeForPage(UINT, UINT) override { return nullptr; }
    bool IsValidPage(UINT) override { return true; }

protected:
    ~CPrintJobInfo() = default;

private:
    int savedState_ = 0;
};

// The size and resolution of a page on its device, in device pixels.
struct PageMetrics {
    int dpiX = 0;            // LOGPIXELSX
    int dpiY = 0;            // LOGPIXELSY
    int width = 0;           // PHYSICALWIDTH: the whole sheet
    int height = 0;          // PHYSICALHEIGHT
    int offsetX = 0;         // PHYSICALOFFSETX: the unprintable margin left of the printable area
    int offsetY = 0;         // PHYSICALOFFSETY
};

PageMetrics ReadPageMetrics(HDC dc);

// Where a job's pages go.
class IPrintSurface {
public:
    virtual ~IPrintSurface() = default;
    virtual PageMetrics GetPageMetrics() const = 0;
    // Starts the named document; the context of the whole document, null when it cannot start.
    virtual HDC BeginDocument(const std::wstring& name) = 0;
    // Starts a page; the context to draw it on, null when the page cannot start.
    virtual HDC BeginPage() = 0;
    virtual bool EndPage() = 0;
    // Ends the document: completes it, or drops what was drawn when aborted.
    virtual void EndDocument(bool aborted) = 0;
    // Settings for the pages that follow.
    virtual void ChangeSettings(const DEVMODEW& devMode) = 0;
};

// Prints pages first to last: for each page StartPage, PrePrintPage, PrintPage, PostPrintPage,
// EndPage; then the document ends, or is aborted after a failed page. False when the document
// did not start or was aborted.
bool RunPrintJob(IPrintSurface& surface, IPrintJobInfo& info, const std::wstring& documentName, UINT firstPage,
                 UINT lastPage);

} // namespace fw
