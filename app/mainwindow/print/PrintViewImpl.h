// How the item list is printed: the print dialog, then a print job whose pages draw what the
// handler gives (header, column titles, items, summary) into the rows of PrintLayout. Only text
// is drawn, in the dialog font made as high as the layout says: no pen or line.
#pragma once

#include "framework/Printer.h"
#include "framework/PrintJob.h"
#include "Handles.h"
#include "IPrintViewHandler.h"
#include "PrintLayout.h"

#include <windows.h>

#include <memory>
#include <vector>

class PrintViewImpl final : public fw::CPrintJobInfo {
public:
    // Opens the system's default printer and copies its settings, the job's settings when the
    // print dialog returns none.
    explicit PrintViewImpl(IPrintViewHandler& handler);
    ~PrintViewImpl();
    PrintViewImpl(const PrintViewImpl&) = delete;
    PrintViewImpl& operator=(const PrintViewImpl&) = delete;

    // Asks for a printer in the print dialog and prints on it, or into a file the user names
    // when the dialog's "Print to file" was ticked; a cancelled dialog or file question prints
    // nothing. Synchronous: the job has ended when this returns.
    void ShowPrintDialog();
    // Prints every page onto the surface; false when the document could not be started.
    bool Print(fw::IPrintSurface& surface);

    bool PrintPage(UINT page, HDC dc) override;

private:
    void DrawHeader(HDC dc, unsigned page);
    void DrawBody(HDC dc, unsigned page);
    void DrawRow(HDC dc, int row, const std::vector<std::wstring>& texts);

    IPrintViewHandler& handler_;
    fw::CPrinter printer_;
    fw::CDevMode devMode_;
    std::unique_ptr<PrintLayout> layout_;       // of the job being printed
    handles::Font font_;                        // of the job being printed
    std::vector<PrintColumn> columns_;          // of the job being printed
    std::vector<int> columnWidths_;
};
