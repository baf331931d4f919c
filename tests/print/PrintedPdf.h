// What the test session's PDF printer wrote: the print system's cups-pdf puts every document
// into the PDF folder of the printing user's home, as a file of its own; its text is read back
// with pdftotext, its pages separated by form feeds.
#pragma once

#include <string>
#include <vector>

namespace printtest {

class PrintedPdf {
public:
    // Marks the moment from which printed documents count.
    PrintedPdf();
    // Removes the documents found with a marker.
    ~PrintedPdf();
    PrintedPdf(const PrintedPdf&) = delete;
    PrintedPdf& operator=(const PrintedPdf&) = delete;

    // The texts of the documents printed since, that hold the marker.
    std::vector<std::string> TextsWith(const std::wstring& marker) const;
    // Waits until a whole document (its last page written: it holds the ending) with the
    // marker is there; its texts and the others with the marker, empty after the limit.
    std::vector<std::string> WaitFor(const std::wstring& marker, const std::string& ending) const;

private:
    std::string stamp_;   // a file made at the start, in Unix form
    mutable std::vector<std::string> found_;
};

// The text of a PostScript document that a print to file wrote (through ps2pdf, which comes
// with the PDF printer, and pdftotext); empty when it cannot be read.
std::string TextOfPostScript(const std::wstring& file);

// The pages of a document's text; a last page of blanks alone is none.
std::vector<std::string> PagesOf(const std::string& text);

} // namespace printtest
