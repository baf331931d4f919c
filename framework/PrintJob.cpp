/*
 * Drives a job page by page. Each page is checked with IsValidPage, may get new settings, is
 * started on the surface, goes through the three drawing hooks and is ended. The first failure
 * stops the loop, and the document is then ended or aborted.
 */
#include "PrintJob.h"

namespace fw {

PageMetrics ReadPageMetrics(HDC dc)
{
    PageMetrics metrics;
    metrics.dpiX = ::GetDeviceCaps(dc, LOGPIXELSX);
    metrics.dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
    metrics.width = ::GetDeviceCaps(dc, PHYSICALWIDTH);
    metrics.height = ::GetDeviceCaps(dc, PHYSICALHEIGHT);
    metrics.offsetX = ::GetDeviceCaps(dc, PHYSICALOFFSETX);
    metrics.offsetY = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
    return metrics;
}

bool RunPrintJob(IPrintSurface& surface, IPrintJobInfo& info, const std::wstring& documentName, UINT firstPage,
                 UINT lastPage)
{
    HDC document = surface.BeginDocument(documentName);
    if (!document) return false;
    info.BeginPrintJob(document);
    bool failed = false;
    for (UINT page = firstPage; page <= lastPage && !failed; ++page) {
        // An invalid page stops the loop without setting failed, so the job still ends normally.
        if (!info.IsValidPage(page)) break;
        // The first page passes itself as the page before. For pages 3 to 5 the calls are (3,3),
        // (3,4) and (4,5).
        if (const DEVMODEW* settings = info.GetNewDevModeForPage(page == firstPage ? page : page - 1, page))
            surface.ChangeSettings(*settings);
        HDC dc = surface.BeginPage();
        if (!dc) {
            failed = true;
            break;
        }
        info.PrePrintPage(page, dc);
        // The result is kept so that PostPrintPage still runs after a failed draw.
        const bool drawn = info.PrintPage(page, dc);
        info.PostPrintPage(page, dc);
        failed = !surface.EndPage() || !drawn;
        if (page == lastPage) break;   // the last page may be the largest UINT
    }
    info.EndPrintJob(document, failed);
    surface.EndDocument(failed);
    return !failed;
}

} // namespace fw
