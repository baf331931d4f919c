/*
 * Implements the two surfaces. The printer surface brackets StartDocW and EndDoc or AbortDoc on
 * its own device context, and its started_ flag guards every page call. The metafile surface
 * records each page into a new enhanced metafile against a display information context and counts
 * finished pages, keeping them when asked.
 */
#include "PrintSurfaces.h"

#include "Printer.h"

namespace fw {

PrinterSurface::PrinterSurface(const CPrinter& printer, const DEVMODEW* devMode)
    : dc_(printer.CreatePrinterDC(devMode))
{
}

PrinterSurface::~PrinterSurface()
{
    // A document still open at destruction is aborted, not completed.
    if (started_) ::AbortDoc(dc_.Get());
}

PageMetrics PrinterSurface::GetPageMetrics() const
{
    return dc_ ? ReadPageMetrics(dc_.Get()) : PageMetrics();
}

HDC PrinterSurface::BeginDocument(const std::wstring& name)
{
    // Only one document at a time; a second BeginDocument fails while one is open.
    if (!dc_ || started_) return nullptr;
    DOCINFOW info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = name.c_str();
    info.lpszOutput = outputFile_.empty() ? nullptr : outputFile_.c_str();
    if (::StartDocW(dc_.Get(), &info) <= 0) return nullptr;
    started_ = true;
    return dc_.Get();
}

HDC PrinterSurface::BeginPage()
{
    return started_ && ::StartPage(dc_.Get()) > 0 ? dc_.Get() : nullptr;
}

bool PrinterSurface::EndPage()
{
    return started_ && ::EndPage(dc_.Get()) > 0;
}

void PrinterSurface::EndDocument(bool aborted)
{
    if (!started_) return;
    started_ = false;
    if (aborted) ::AbortDoc(dc_.Get());
    else ::EndDoc(dc_.Get());
}

void PrinterSurface::ChangeSettings(const DEVMODEW& devMode)
{
    // New settings are applied to the same context, so pages that follow use them.
    if (dc_) ::ResetDCW(dc_.Get(), &devMode);
}

MetafileSurface::MetafileSurface(const PageMetrics& metrics, bool keepPages)
    : metrics_(metrics), keepPages_(keepPages)
{
}

MetafileSurface::~MetafileSurface()
{
    // A page still being recorded is closed so that its recording ends.
    if (page_) EnhMetaFile(::CloseEnhMetaFile(page_));
}

HDC MetafileSurface::BeginDocument(const std::wstring& name)
{
    pages_.clear();
    pageCount_ = 0;
    // The application's and the picture's names, each ended by a NUL, then one more NUL.
    description_ = name + L'\0' + name + L'\0';
    // The display information context is made once and reused by later documents.
    if (!reference_) reference_.Reset(::CreateICW(L"DISPLAY", nullptr, nullptr, nullptr));
    return reference_.Get();
}

HDC MetafileSurface::BeginPage()
{
    // One page at a time: a page still open blocks the next one.
    if (page_ || !reference_) return nullptr;
    // The picture's frame in hundredths of a millimetre.
    RECT frame{0, 0, metrics_.dpiX > 0 ? ::MulDiv(metrics_.width, 2540, metrics_.dpiX) : 0,
               metrics_.dpiY > 0 ? ::MulDiv(metrics_.height, 2540, metrics_.dpiY) : 0};
    // With no usable frame, GDI sizes the picture from what is drawn.
    page_ = ::CreateEnhMetaFileW(reference_.Get(), nullptr, frame.right > 0 && frame.bottom > 0 ? &frame : nullptr,
                                 description_.c_str());
    return page_;
}

bool MetafileSurface::EndPage()
{
    if (!page_) return false;
    EnhMetaFile page(::CloseEnhMetaFile(page_));
    page_ = nullptr;
    if (!page) return false;
    // The count grows even when pages are not kept, so it measures the job either way.
    ++pageCount_;
    if (keepPages_) pages_.push_back(std::move(page));
    return true;
}

void MetafileSurface::EndDocument(bool aborted)
{
    // An abort drops the kept pages but leaves pageCount_ as it was.
    if (aborted) pages_.clear();
}

PageMetrics A4At300Dpi()
{
    PageMetrics metrics;
    metrics.dpiX = metrics.dpiY = 300;
    metrics.width = 2480;    // 210 mm
    metrics.height = 3508;   // 297 mm
    return metrics;
}

} // namespace fw
