/*
 * Implements the test host's recording dialogs and the helpers that drive the external 7zz tool.
 * ToolsHost logs every open and dialog request, answers from fields the test sets beforehand, and
 * hands opening on to the session given by SetSession. The free functions build shell commands
 * that make, test and extract archives.
 */
#include "ArchiveToolsTestSupport.h"

#include "application/OperationLauncher.h"

#include <gtest/gtest.h>

using testsupport::ShellQuote;
using testsupport::UnixPath;

namespace toolstest {

// The real progress callback is built over the fake window and model. When the test sets wrap, it
// may replace that callback, for example with a HeldCallback around it.
boost::shared_ptr<IClientCallback> ToolsHost::CreateOperationCallback(ArchiveOperation operation,
                                                                      const OperationCompletion& completion)
{
    boost::shared_ptr<IClientCallback> callback =
        ::CreateOperationCallback(&window_, &model_, operation, completion, {});
    return wrap ? wrap(operation, callback) : callback;
}

// The path is recorded before anything else, so it is logged even when no session was set and the
// call returns false.
bool ToolsHost::OpenArchive(const OpenArchiveParam& param)
{
    opened.push_back(param.GetArchivePath());
    return session_ ? session_->OpenArchive(param) : false;
}

bool ToolsHost::AskSplitMerge(const SplitMergeSource& source, SplitMergeChoice& choice)
{
    splitMergeAsked.push_back(source);
    // On a cancel, choice is left untouched.
    if (!splitMergeConfirms) return false;
    choice = splitMergeAnswer;
    return true;
}

bool ToolsHost::AskEncryptionPassword(bool zip, std::wstring& password)
{
    passwordAsked.push_back(zip);
    // An empty answer counts as cancelling, and password keeps its old value.
    if (passwordAnswer.empty()) return false;
    password = passwordAnswer;
    return true;
}

std::wstring Make7zz(const testsupport::TempDir& dir, const std::wstring& archive, const std::string& switches,
                     const std::vector<std::string>& files)
{
    std::string names;
    for (const std::string& file : files) names += " " + ShellQuote(file);
    // 7zz runs inside dir, so the names in files are relative to it. A non-zero exit only fails
    // the expectation, and the path is still returned.
    auto result = testsupport::Run7zz("a " + switches + " " + ShellQuote(UnixPath(dir / archive)) + names,
                                      UnixPath(dir.Path()));
    EXPECT_EQ(0, result.exitCode) << result.output;
    return dir / archive;
}

int Test7zz(const std::wstring& archive, const std::string& password)
{
    // A password is always given, so that 7zz never waits for one.
    auto result = testsupport::Run7zz("t -p" + ShellQuote(password.empty() ? "none" : password) + " " +
                                      ShellQuote(UnixPath(archive)));
    return result.exitCode;
}

std::string Extract7zz(const std::wstring& archive, const std::string& item, const std::string& password)
{
    // -so sends the item to stdout and stderr is dropped, so the output holds only the item's
    // bytes. On failure it is whatever reached stdout.
    auto result = testsupport::Run7zz("e -so -p" + ShellQuote(password.empty() ? "none" : password) + " " +
                                      ShellQuote(UnixPath(archive)) + " " + ShellQuote(item) + " 2>/dev/null");
    return result.output;
}

std::string Incompressible(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    // The same size and seed always give the same bytes. Each byte is bits 16 to 23 of the state
    // after one step.
    unsigned state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

} // namespace toolstest
