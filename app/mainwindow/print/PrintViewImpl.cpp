/*
 * Prints the item list with the texts the handler supplies. ShowPrintDialog picks a printer and,
 * for a print to file, an output file, then opens the printer with the dialog's settings and
 * passes a printer surface to Print. Print builds the layout from the surface's page metrics, a
 * font from the default GUI font sized to the layout's text height, and the column widths, then
 * runs the job. PrintPage draws each page: a three-part header, the title row, that page's item
 * rows and, where the layout places it, the summary. layout_, font_, columns_ and columnWidths_
 * are set by Print and read by every page, so Print must run before any page is drawn.
 */
#include "PrintViewImpl.h"

#include "framework/PrintDialog.h"
#include "framework/PrintSurfaces.h"
#include "framework/WaitCursor.h"
#include "framework/Window.h"

#include <commdlg.h>

namespace {

// The document name the print job is started under.
const wchar_t kDocumentName[] = L"Ravo printing";

void DrawLine(HDC dc, const std::wstring& text, RECT rect, UINT format)
{
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

// The file a print to file goes to, asked in the system's Save dialog; empty when the user
// cancelled. Not every print system asks for it when a job names the "FILE:" port.
std::wstring AskOutputFile(HWND owner)
{
    // The empty buffer opens the Save dialog without a proposed name; nMaxFile gives the same
    // MAX_PATH capacity.
    wchar_t name[MAX_PATH] = L"";
    OPENFILENAMEW question{};
    question.lStructSize = sizeof(question);
    question.hwndOwner = owner;
    question.lpstrFile = name;
    question.nMaxFile = MAX_PATH;
    // Appended when the user types a name without an extension.
    question.lpstrDefExt = L"prn";
    // OFN_OVERWRITEPROMPT asks before an existing file is replaced; OFN_NOCHANGEDIR keeps the
    // process's current directory unchanged.
    question.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    return ::GetSaveFileNameW(&question) ? std::wstring(name) : std::wstring();
}

} // namespace

PrintViewImpl::PrintViewImpl(IPrintViewHandler& handler) : handler_(handler)
{
    // Without a default printer, devMode_ is left as it was.
    if (printer_.OpenDefaultPrinter()) devMode_.CopyFromPrinter(printer_);
}

PrintViewImpl::~PrintViewImpl() = default;

void PrintViewImpl::ShowPrintDialog()
{
    // No page range or selection: the whole list is always printed.
    fw::CPrintDialog dialog(PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_NOSELECTION | PD_RETURNDC);
    const HWND owner = fw::UsableOwner(::GetActiveWindow());
    if (dialog.DoModal(owner) != IDOK) return;
    const std::wstring outputFile = dialog.PrintsToFile() ? AskOutputFile(owner) : std::wstring();
    // A print to file whose file question was cancelled stops here, before anything is opened.
    if (dialog.PrintsToFile() && outputFile.empty()) return;
    WaitCursor wait;
    if (dialog.GetDevMode()) devMode_.CopyFromHDEVMODE(dialog.GetDevMode());
    // Stays locked until the job ends, because both the printer and the surface use these
    // settings.
    fw::GlobalLock<DEVMODEW> settings(devMode_.Get());
    if (!printer_.OpenPrinter(dialog.GetDevNames(), settings.Get())) return;
    fw::PrinterSurface surface(printer_, settings.Get());
    if (!surface.IsValid()) return;
    surface.SetOutputFile(outputFile);
    Print(surface);
}

bool PrintViewImpl::Print(fw::IPrintSurface& surface)
{
    // A new layout for each job, because each surface has its own page metrics.
    layout_.reset(new PrintLayout(surface.GetPageMetrics()));
    LOGFONTW font{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    // A negative height asks GDI for the character height rather than the cell height; a width of
    // 0 lets the font mapper choose it.
    font.lfHeight = -layout_->TextHeight();
    font.lfWidth = 0;
    font_.Reset(::CreateFontIndirectW(&font));
    columns_.clear();
    handler_.GetColumns(columns_);
    columnWidths_.clear();
    // CellRects takes the bare relative widths, so they are copied out of the columns once per
    // job.
    for (const PrintColumn& column : columns_) columnWidths_.push_back(column.relativeWidth);
    // The handler reads the list when asked for the count, so the page count matches what the
    // pages later draw.
    const unsigned lastPage = layout_->LastPageIndex(handler_.GetItemCount());
    return fw::RunPrintJob(surface, *this, kDocumentName, 0, lastPage);
}

bool PrintViewImpl::PrintPage(UINT page, HDC dc)
{
    // Selected after the page's state was saved: restoring it lets go of the font.
    if (font_) ::SelectObject(dc, font_.Get());
    DrawHeader(dc, page);
    DrawBody(dc, page);
    return true;
}

void PrintViewImpl::DrawHeader(HDC dc, unsigned page)
{
    std::vector<std::wstring> texts;
    handler_.GetHeader(texts, page);
    // Only an exact left/centre/right triple is drawn, all three in the same rectangle; any other
    // count leaves the header empty.
    if (texts.size() != 3) return;
    const RECT area = layout_->HeaderRect();
    DrawLine(dc, texts[0], area, DT_SINGLELINE);
    DrawLine(dc, texts[1], area, DT_SINGLELINE | DT_CENTER | DT_WORD_ELLIPSIS);
    DrawLine(dc, texts[2], area, DT_SINGLELINE | DT_RIGHT);
}

void PrintViewImpl::DrawBody(HDC dc, unsigned page)
{
    std::vector<std::wstring> texts;
    // The column titles take row 0 on every page, so items start at row 1.
    handler_.GetRowTexts(texts, IPrintViewHandler::kTitleRow);
    DrawRow(dc, 0, texts);
    // For example, firstItem 40 and itemRows 20 put items 40 to 59 into rows 1 to 20.
    const PageRows rows = layout_->RowsOfPage(page, handler_.GetItemCount());
    for (int row = 1; row <= rows.itemRows; ++row) {
        texts.clear();
        handler_.GetRowTexts(texts, static_cast<unsigned>(rows.firstItem + row - 1));
        DrawRow(dc, row, texts);
    }
    // A negative summary row means the summary is on a later page.
    if (rows.summaryRow < 0) return;
    texts.clear();
    handler_.GetFooter(texts);
    DrawRow(dc, rows.summaryRow, texts);
}

void PrintViewImpl::DrawRow(HDC dc, int row, const std::vector<std::wstring>& texts)
{
    const std::vector<RECT> cells =
        PrintLayout::CellRects(layout_->RowRect(row), columnWidths_, handler_.GetTotalWidth());
    // The shorter of cells and texts decides, so a short text vector leaves the remaining cells
    // blank.
    for (size_t i = 0; i < cells.size() && i < texts.size(); ++i)
        DrawLine(dc, texts[i], cells[i], columns_[i].textFormat);
}
