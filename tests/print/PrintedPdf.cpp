/*
 * Finds what the PDF printer wrote after a given moment. The constructor makes an empty file with
 * mktemp, and its time stamp marks that moment. TextsWith lists the PDF files in the user's PDF
 * folder that are newer than that file, reads each one with pdftotext, keeps those holding the
 * marker and remembers their paths. WaitFor repeats TextsWith until a kept text also holds the
 * ending. The destructor deletes the stamp file and every remembered document. TextOfPostScript
 * and PagesOf work on their own inputs.
 */
#include "PrintedPdf.h"

#include "TestSupport.h"
#include "ViewTestWindows.h"

#include <algorithm>

using namespace testsupport;

namespace printtest {

namespace {

// The home folder comes from the user's passwd entry, not from the environment; the string is
// spliced unquoted into the find command, so it carries its own quotes.
const char kPdfFolder[] = "\"$(getent passwd \"$(id -un)\" | cut -d: -f6)/PDF\"";
// Two minutes for a print job to reach the folder.
const unsigned kPrintLimitMs = 120000;

} // namespace

PrintedPdf::PrintedPdf()
{
    stamp_ = RunUnix("mktemp").output;
    // Strips mktemp's trailing newline. If mktemp fails, stamp_ stays empty and the destructor
    // runs nothing.
    stamp_.erase(stamp_.find_last_not_of("\r\n") + 1);
}

PrintedPdf::~PrintedPdf()
{
    std::string files;
    for (const std::string& file : found_) files += " " + ShellQuote(file);
    if (!stamp_.empty()) RunUnix("rm -f " + ShellQuote(stamp_) + files);
}

std::vector<std::string> PrintedPdf::TextsWith(const std::wstring& marker) const
{
    const RunResult found =
        RunUnix(std::string("find ") + kPdfFolder + " -name '*.pdf' -newer " + ShellQuote(stamp_) + " 2>/dev/null");
    std::vector<std::string> texts;
    size_t start = 0;
    while (start < found.output.size()) {
        size_t end = found.output.find('\n', start);
        if (end == std::string::npos) end = found.output.size();
        const std::string file = found.output.substr(start, end - start);
        start = end + 1;
        if (file.empty()) continue;
        // A document still being written gives no text.
        const RunResult text = RunUnix("pdftotext -layout " + ShellQuote(file) + " - 2>/dev/null");
        // Documents that pdftotext cannot read yet are skipped here and looked at again on the
        // next call.
        if (text.exitCode != 0 || Wide(text.output).find(marker) == std::wstring::npos) continue;
        texts.push_back(text.output);
        // A document found by several calls is recorded once, so the destructor removes it once.
        if (std::find(found_.begin(), found_.end(), file) == found_.end()) found_.push_back(file);
    }
    return texts;
}

std::vector<std::string> PrintedPdf::WaitFor(const std::wstring& marker, const std::string& ending) const
{
    std::vector<std::string> texts;
    const bool whole = viewtest::PumpUntil([&] {
        texts = TextsWith(marker);
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& text) { return text.find(ending) != std::string::npos; });
    }, kPrintLimitMs);
    // After the limit the result is empty, even if texts with the marker but without the ending
    // were found.
    return whole ? texts : std::vector<std::string>();
}

std::string TextOfPostScript(const std::wstring& file)
{
    const std::string source = ShellQuote(UnixPath(file));
    const RunResult text = RunUnix("pdf=$(mktemp) && { ps2pdf " + source + " \"$pdf\" 2>/dev/null && "
                                   "pdftotext -layout \"$pdf\" - 2>/dev/null; code=$?; rm -f \"$pdf\"; [ $code -eq 0 ]; }");
    return text.exitCode == 0 ? text.output : std::string();
}

std::vector<std::string> PagesOf(const std::string& text)
{
    std::vector<std::string> pages;
    size_t start = 0;
    // "a\fb\f\n" gives "a" and "b"; the lone newline after the last feed is dropped.
    for (size_t feed; (feed = text.find('\f', start)) != std::string::npos; start = feed + 1)
        pages.push_back(text.substr(start, feed - start));
    if (text.find_first_not_of(" \r\n", start) != std::string::npos) pages.push_back(text.substr(start));
    return pages;
}

} // namespace printtest
