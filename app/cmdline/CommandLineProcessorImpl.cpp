#include "CommandLineProcessorImpl.h"

#include "CmdLineErrors.h"
#include "resource.h"

#include <boost/program_options/detail/convert.hpp>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace po = boost::program_options;

namespace {

// Long names, short names after "-" and "/", values attached or in the next token, grouped
// switches, unique beginnings of long names.
const int kStyle = po::command_line_style::unix_style | po::command_line_style::allow_slash_for_short;
const unsigned kLineLength = 80;
const char kInputFiles[] = "input-files";
const wchar_t kInputFilesDescription[] = L"zipfile [@listfiles] {if extract:[path]} [files]";

std::string Utf8(const std::wstring& text) { return boost::to_utf8(text); }

// An optional value counts only when it is attached to its option. The library also hands such
// an option the plain argument that follows it; that argument stays a plain argument (the
// second pass reports it), and the option keeps its implicit empty value.
void KeepOptionalValuesAttached(po::parsed_options& parsed, const std::set<std::string>& optionalValueKeys)
{
    for (po::option& option : parsed.options) {
        if (option.unregistered || !optionalValueKeys.count(option.string_key)) continue;
        if (option.original_tokens.size() > 1) {
            option.value.clear();
            option.original_tokens.resize(1);
        }
    }
}

// The library lets an option without a value through twice; no option may be given twice.
void RefuseRepeatedOptions(const po::parsed_options& parsed)
{
    std::set<std::string> seen;
    for (const po::option& option : parsed.options) {
        if (option.unregistered || option.string_key.empty()) continue;
        if (!seen.insert(option.string_key).second)
            throw std::invalid_argument("option given twice: " + option.string_key);
    }
}

} // namespace

CommandLineProcessorImpl::CommandLineProcessorImpl(ICommandLineHandler* handler, const std::wstring& caption)
    : handler_(handler), options_(Utf8(caption), kLineLength), inputFiles_(kLineLength), style_(kStyle)
{
    inputFiles_.add_options()(kInputFiles, po::wvalue<std::vector<std::wstring>>(),
                              Utf8(kInputFilesDescription).c_str());
    positional_.add(kInputFiles, -1);
}

void CommandLineProcessorImpl::AddValueOption(const std::wstring& name, const std::wstring& shortName,
                                              const std::wstring& description, bool isCommand)
{
    Register(name, shortName, description, po::wvalue<std::wstring>(), isCommand);
}

void CommandLineProcessorImpl::AddSwitch(const std::wstring& name, const std::wstring& shortName,
                                         const std::wstring& description, bool isCommand)
{
    Register(name, shortName, description, new po::untyped_value(true), isCommand);
}

void CommandLineProcessorImpl::AddOptionalValueOption(const std::wstring& name, const std::wstring& shortName,
                                                      const std::wstring& description, bool isCommand)
{
    Register(name, shortName, description, po::wvalue<std::wstring>()->implicit_value(std::wstring(), ""),
             isCommand);
    optionalValueNames_.push_back(name);
}

void CommandLineProcessorImpl::Register(const std::wstring& name, const std::wstring& shortName,
                                        const std::wstring& description, const po::value_semantic* semantic,
                                        bool isCommand)
{
    const std::wstring key = shortName.empty() ? name : name + L"," + shortName;
    options_.add_options()(Utf8(key).c_str(), semantic, Utf8(description).c_str());
    (isCommand ? commandNames_ : optionNames_).push_back(name);
}

void CommandLineProcessorImpl::Parse(std::wstring commandLine)
{
    unsigned errorId = 0;
    try {
        errorId = ParseAndReport(commandLine);
    } catch (const CmdLineException& error) {
        errorId = error.GetMessageId();
    } catch (...) {
        errorId = IDS_CMDLINE_UNREADABLE;
    }
    // Nothing is left to report a failure of the reports themselves to.
    if (errorId != 0) {
        try {
            handler_->OnError(errorId);
        } catch (...) {
        }
    }
    try {
        handler_->OnParseEnd();
    } catch (...) {
    }
}

unsigned CommandLineProcessorImpl::ParseAndReport(const std::wstring& commandLine)
{
    handler_->RegisterOptions();
    const std::vector<std::wstring> arguments = SplitCommandLine(commandLine);

    // First pass: the registered options; everything else is left unregistered.
    po::wparsed_options first =
        po::wcommand_line_parser(arguments).options(options_).style(style_).allow_unregistered().run();
    std::set<std::string> optionalValueKeys;
    for (const std::wstring& name : optionalValueNames_) optionalValueKeys.insert(Utf8(name));
    KeepOptionalValuesAttached(first.utf8_encoded_options, optionalValueKeys);
    RefuseRepeatedOptions(first.utf8_encoded_options);

    // Second pass: the plain arguments. Every option of the first pass is unregistered here, so
    // a value given to one as a separate token is a plain argument as well. Without guessing,
    // a letter written after two hyphens ("--i") is not taken for a beginning of "input-files".
    po::wparsed_options second = po::wcommand_line_parser(arguments)
                                     .options(inputFiles_)
                                     .positional(positional_)
                                     .style(style_ & ~po::command_line_style::allow_guessing)
                                     .allow_unregistered()
                                     .run();

    po::store(first, values_);
    po::store(second, values_);

    bool commandSeen = false;
    bool letterSeen = false;
    for (const std::wstring& name : commandNames_) {
        const std::string key = Utf8(name);
        if (!values_.count(key)) continue;
        commandSeen = true;
        handler_->OnCommand(name, values_[key].value());
    }
    for (const std::wstring& name : optionNames_) {
        const std::string key = Utf8(name);
        if (!values_.count(key)) continue;
        commandSeen = true;
        letterSeen = true;
        handler_->OnOption(name, values_[key].value());
    }
    std::vector<std::wstring> files;
    if (values_.count(kInputFiles)) files = values_[kInputFiles].as<std::vector<std::wstring>>();
    handler_->OnFiles(files, commandSeen, letterSeen);

    const std::vector<std::wstring> unregistered = po::collect_unrecognized(first.options, po::exclude_positional);
    return unregistered.empty() ? 0 : IDS_CMDLINE_NOTHING_TO_DO;
}

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine)
{
    std::vector<std::wstring> arguments;
    size_t position = commandLine.find_first_not_of(L' ');
    if (position == std::wstring::npos) return arguments;

    std::wstring current;
    bool inQuotes = false;
    size_t backslashes = 0;
    for (; position < commandLine.size(); ++position) {
        const wchar_t ch = commandLine[position];
        if (ch == L'"') {
            current.append(backslashes / 2, L'\\');
            if (backslashes % 2 == 0) inQuotes = !inQuotes;
            else current += L'"';
            backslashes = 0;
        } else if (ch == L'\\') {
            ++backslashes;
        } else {
            current.append(backslashes, L'\\');
            backslashes = 0;
            if (ch == L' ' && !inQuotes) {
                arguments.push_back(current);
                current.clear();
                while (position + 1 < commandLine.size() && commandLine[position + 1] == L' ') ++position;
            } else {
                current += ch;
            }
        }
    }
    current.append(backslashes, L'\\');
    if (!current.empty() || inQuotes) arguments.push_back(current);
    return arguments;
}
