// The command line's parsing engine: splitting, the two passes over the program's option
// table, the order of the reports and the errors, from tables of command lines.
#include "cmdline/CmdLineErrors.h"
#include "cmdline/CommandLineOptions.h"
#include "cmdline/CommandLineProcessorImpl.h"
#include "resource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

std::wstring Join(const std::vector<std::wstring>& items)
{
    std::wstring text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? L"|" : L"") + items[i];
    return text;
}

// Writes every report as one line of text.
class RecordingHandler : public ICommandLineHandler {
public:
    CommandLineProcessorImpl* engine = nullptr;
    std::vector<std::wstring> log;
    std::function<void(const std::wstring&)> onReport;   // may throw, to stop the parse

    void RegisterOptions() override { RegisterCommandLineOptions(*engine); }
    void OnCommand(const std::wstring& name, boost::any value) override { Record(L"command " + name, value); }
    void OnOption(const std::wstring& name, boost::any value) override { Record(L"option " + name, value); }
    void OnFiles(const std::vector<std::wstring>& files, bool commandSeen, bool letterSeen) override
    {
        log.push_back(L"files [" + Join(files) + L"] " + (commandSeen ? L"1" : L"0") + (letterSeen ? L"1" : L"0"));
    }
    void OnError(unsigned messageId) override { log.push_back(L"error " + std::to_wstring(messageId)); }
    void OnParseEnd() override { log.push_back(L"end"); }

private:
    void Record(const std::wstring& what, const boost::any& value)
    {
        const std::wstring* text = boost::any_cast<std::wstring>(&value);
        log.push_back(text ? what + L"=" + *text : what);
        if (onReport) onReport(what);
    }
};

std::vector<std::wstring> ParseWith(RecordingHandler& handler, const std::wstring& commandLine)
{
    CommandLineProcessorImpl engine(&handler, kCommandLineCaption);
    handler.engine = &engine;
    engine.Parse(commandLine);
    return handler.log;
}

std::vector<std::wstring> Parse(const std::wstring& commandLine)
{
    RecordingHandler handler;
    return ParseWith(handler, commandLine);
}

std::wstring Lines(const std::vector<std::wstring>& log)
{
    std::wstring text;
    for (const std::wstring& line : log) text += line + L"\n";
    return text;
}

TEST(SplitCommandLine, QuotesBackslashesAndBlanks)
{
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> arguments;
    } cases[] = {
        {L"", {}},
        {L"    ", {}},
        {L"a b", {L"a", L"b"}},
        {L"   a    b   ", {L"a", L"b"}},
        {L"\"a b\" c", {L"a b", L"c"}},
        {L"C:\\My\" \"Files\\x.zip", {L"C:\\My Files\\x.zip"}},
        {L"a\\b", {L"a\\b"}},
        {L"a\\\"b", {L"a\"b"}},
        {L"a\\\\\"b c\"", {L"a\\b c"}},
        {L"a\\\\\\\"b", {L"a\\\"b"}},
        {L"C:\\dir\\ x", {L"C:\\dir\\", L"x"}},
        {L"\"C:\\dir\\\\\" x", {L"C:\\dir\\", L"x"}},
        {L"a \"\" b", {L"a", L"", L"b"}},
        {L"a \"\"", {L"a"}},
        {L"\"\"", {}},
        {L"\"", {L""}},
        {L"\"a", {L"a"}},
        {L"a\tb", {L"a\tb"}},
        {L"trailing\\\\", {L"trailing\\\\"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.arguments, SplitCommandLine(c.line)) << testsupport::Utf8(c.line);
}

TEST(ParseEngine, ReportsCommandsOptionsFilesAndErrorsInTheirOrder)
{
    struct Case {
        const wchar_t* line;
        const wchar_t* expected;
    } cases[] = {
        // Nothing, or nothing but blanks or a pair of quotes: the files alone, no error.
        {L"", L"files [] 00\nend\n"},
        {L"   ", L"files [] 00\nend\n"},
        {L"\"\"", L"files [] 00\nend\n"},
        {L"C:\\t\\a.zip", L"files [C:\\t\\a.zip] 00\nend\n"},
        {L"n.zip f1.txt f2.txt", L"files [n.zip|f1.txt|f2.txt] 00\nend\n"},
        // Help in all its spellings.
        {L"--help", L"command help\nfiles [] 10\nend\n"},
        {L"-h", L"command help\nfiles [] 10\nend\n"},
        {L"/h", L"command help\nfiles [] 10\nend\n"},
        {L"--how-to", L"command how-to\nfiles [] 10\nend\n"},
        {L"/?", L"command how-to\nfiles [] 10\nend\n"},
        {L"-?", L"command how-to\nfiles [] 10\nend\n"},
        // A unique beginning selects a long command; a value as the next token is a plain
        // argument as well, an attached one is not.
        {L"--open C:\\a.zip", L"command open-archive=C:\\a.zip\nfiles [C:\\a.zip] 10\nend\n"},
        {L"--open=C:\\a.zip", L"command open-archive=C:\\a.zip\nfiles [] 10\nend\n"},
        {L"--extract-tofolder-archive \"C:\\list file\"",
         L"command extract-tofolder-archive=C:\\list file\nfiles [C:\\list file] 10\nend\n"},
        // An exact name wins over the longer names it begins.
        {L"--extract-tohere-archive=L", L"command extract-tohere-archive=L\nfiles [] 10\nend\n"},
        {L"--e a.zip", L"option e=\nfiles [a.zip] 11\nend\n"},
        {L"--a=+ x.zip f", L"option a=+\nfiles [x.zip|f] 11\nend\n"},
        // Ambiguous beginnings, missing and empty values, a switch with a value.
        {L"--extract=L", L"error 343\nend\n"},
        {L"--extract-toh=L", L"error 343\nend\n"},
        {L"--open-archive", L"error 343\nend\n"},
        {L"--open-archive=", L"error 343\nend\n"},
        {L"--show-settings=1", L"error 343\nend\n"},
        {L"-x", L"error 343\nend\n"},
        // Several long commands run in table order, not in command-line order.
        {L"--help --open-archive=a.zip", L"command open-archive=a.zip\ncommand help\nfiles [] 10\nend\n"},
        {L"--extract-archive=L1 --add-file=L2",
         L"command add-file=L2\ncommand extract-archive=L1\nfiles [] 10\nend\n"},
        // One-letter options: in table order; grouped switches one by one; an optional value
        // only when attached, so the next token stays a plain argument.
        {L"-a x.zip f", L"option a=\nfiles [x.zip|f] 11\nend\n"},
        {L"-d -u -e a.zip", L"option e=\noption u\noption d\nfiles [a.zip] 11\nend\n"},
        {L"-ud a.zip", L"option u\noption d\nfiles [a.zip] 11\nend\n"},
        {L"-ed a.zip out", L"option e=d\nfiles [a.zip|out] 11\nend\n"},
        {L"/ed a.zip", L"option e=d\nfiles [a.zip] 11\nend\n"},
        {L"-ue a.zip", L"option e=\noption u\nfiles [a.zip] 11\nend\n"},
        {L"-rx*.tmp -a x.zip", L"option a=\noption x=*.tmp\noption r\nfiles [x.zip] 11\nend\n"},
        {L"-sSecret x.7z f", L"option s=Secret\nfiles [x.7z|f] 11\nend\n"},
        // A required value as the next token is also a plain argument.
        {L"-x *.tmp -a x.zip f", L"option a=\noption x=*.tmp\nfiles [*.tmp|x.zip|f] 11\nend\n"},
        {L"-ld5 -a x.zip f", L"option a=\noption l=d5\nfiles [x.zip|f] 11\nend\n"},
        // A required value is not taken from a token that is an option's letter, and no option
        // may be given twice.
        {L"-x -a x.zip f", L"error 343\nend\n"},
        {L"-a -a x.zip f", L"error 343\nend\n"},
        {L"-uu x.zip f", L"error 343\nend\n"},
        {L"--open-archive=a --open=b", L"error 343\nend\n"},
        // "--" makes everything after it a plain argument.
        {L"-- -a x", L"files [-a|x] 00\nend\n"},
        // A letter written after two hyphens is the letter, never a beginning of the plain
        // arguments' own name.
        {L"--i", L"option i=\nfiles [] 11\nend\n"},
        // Unknown options: everything known still runs, then message 166.
        {L"-q C:\\t\\a.zip", L"files [C:\\t\\a.zip] 00\nerror 166\nend\n"},
        {L"-a -q x.zip f", L"option a=\nfiles [x.zip|f] 11\nerror 166\nend\n"},
        {L"--open-archivez=x", L"files [] 00\nerror 166\nend\n"},
        {L"-zd a.zip", L"files [a.zip] 00\nerror 166\nend\n"},
        // Quoted arguments keep their blanks; non-ASCII text arrives as it was given.
        {L"-a \"C:\\My Files\\x.zip\" \"a b.txt\" \x00e9t\x00e9.txt",
         L"option a=\nfiles [C:\\My Files\\x.zip|a b.txt|\x00e9t\x00e9.txt] 11\nend\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, Lines(Parse(c.line))) << testsupport::Utf8(c.line);
}

TEST(ParseEngine, AnErrorOfAHandlerStopsTheReports)
{
    struct Case {
        const wchar_t* line;
        std::function<void(const std::wstring&)> onReport;
        const wchar_t* expected;
    } cases[] = {
        // A bad date stops at its letter: the letters before it have run, the files are not reported.
        {L"-e -t1234567 a.zip",
         [](const std::wstring& what) {
             if (what == L"option t") throw CBadDateParam();
         },
         L"option e=\noption t=1234567\nerror 342\nend\n"},
        // Any other failure is message 343; the commands reported before it stay reported.
        {L"--add-file=L --help",
         [](const std::wstring& what) {
             if (what == L"command help") throw std::runtime_error("broken");
         },
         L"command add-file=L\ncommand help\nerror 343\nend\n"},
        // An unknown option does not add a second error to the first.
        {L"-q -d x.zip",
         [](const std::wstring& what) {
             if (what == L"option d") throw CBadFilesParam();
         },
         L"option d\nerror 341\nend\n"},
    };
    for (const Case& c : cases) {
        RecordingHandler handler;
        handler.onReport = c.onReport;
        EXPECT_EQ(c.expected, Lines(ParseWith(handler, c.line))) << testsupport::Utf8(c.line);
    }
}

TEST(ParseEngine, AFailingErrorReportStillEndsTheParse)
{
    class Failing : public RecordingHandler {
    public:
        void OnError(unsigned messageId) override
        {
            RecordingHandler::OnError(messageId);
            throw std::runtime_error("no window");
        }
    } handler;
    EXPECT_EQ(L"error 343\nend\n", Lines(ParseWith(handler, L"--open-archive")));
}

// What the program registers is what callers type: every name, letter, kind and description,
// in the order of registration, spelled out.
TEST(ParseEngine, TheOptionTableIsRegisteredAsCallersKnowIt)
{
    struct Registrations {
        std::vector<std::wstring> lines;
        void Add(const wchar_t* kind, const std::wstring& name, const std::wstring& shortName,
                 const std::wstring& description, bool isCommand)
        {
            lines.push_back(std::wstring(kind) + L" " + name + L" [" + shortName + L"] " + description +
                            (isCommand ? L" (command)" : L" (letter)"));
        }
        void AddValueOption(const std::wstring& n, const std::wstring& s, const std::wstring& d, bool c)
        {
            Add(L"value", n, s, d, c);
        }
        void AddSwitch(const std::wstring& n, const std::wstring& s, const std::wstring& d, bool c)
        {
            Add(L"switch", n, s, d, c);
        }
        void AddOptionalValueOption(const std::wstring& n, const std::wstring& s, const std::wstring& d, bool c)
        {
            Add(L"attached", n, s, d, c);
        }
    } registered;
    RegisterCommandLineOptions(registered);
    const std::vector<std::wstring> expected = {
        L"value open-archive [] Open archive (command)",
        L"value add-file [] Add to Zip file (command)",
        L"value add-spec-file-name [] Add to specific Zip file (command)",
        L"value add-spec-file-email [] Add to specific Zip file and Email (command)",
        L"switch show-settings [] Show Settings dialog (command)",
        L"value extract-archive [] Extract archive (command)",
        L"value extract-tohere-archive [] Extract here (command)",
        L"value extract-tofolder-archive [] Extract to folder (command)",
        L"value extract-tohere-using-filenames-archive [] Extract here using filenames (command)",
        L"value add-drop-files [] Add drop files (command)",
        L"switch help [h] Show command string help (command)",
        L"switch how-to [?] Command string help synonym (command)",
        L"attached e [e] Extract files (letter)",
        L"attached a [a] Add files (letter)",
        L"attached m [m] Move files (letter)",
        L"attached s [s] Encrypt archive (letter)",
        L"attached i [i] Include files with specified attributes (letter)",
        L"attached t [t] Include files with a date equal to or more recent than the date specified (letter)",
        L"attached T [T] Include files with a date equal to or more recent than the date specified (letter)",
        L"value x [x] Files to exclude (letter)",
        L"value W [W] Exclude files with specified attributes (letter)",
        L"value w [w] Include files with specified attributes (letter)",
        L"value j [j] Do not store attributes in the Zip file (letter)",
        L"value J [J] Store  attributes in the Zip file (default) (letter)",
        L"value b [b] Alternative temporary path (letter)",
        L"switch u [u] Update archive (letter)",
        L"switch f [f] Freshen archive (letter)",
        L"switch d [d] Delete from zip (letter)",
        L"switch p [p] Store folder names (letter)",
        L"switch P [P] Store folder names (letter)",
        L"switch r [r] Store folder names (letter)",
        L"switch k [k] Do not update the Zip file's file date (letter)",
        L"value l [l] Compress algorithm (d,e,b), compress level (0-5) (letter)",
    };
    EXPECT_EQ(Lines(expected), Lines(registered.lines));
    EXPECT_EQ(std::wstring(L"Ravo command line options"), kCommandLineCaption);
}

TEST(ParseEngine, OptionTableRegistersEveryNameOnce)
{
    std::vector<std::wstring> names;
    size_t commands = 0;
    for (size_t i = 0; i < kCommandLineOptionCount; ++i) {
        names.push_back(kCommandLineOptions[i].name);
        if (kCommandLineOptions[i].isCommand) ++commands;
    }
    EXPECT_EQ(33u, kCommandLineOptionCount);
    EXPECT_EQ(12u, commands);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.end(), std::adjacent_find(names.begin(), names.end()));
    // Letters differing only in case are distinct options.
    EXPECT_EQ(L"option t=\noption T=\nfiles [] 11\nend\n", Lines(Parse(L"-t -T")));
}

} // namespace
