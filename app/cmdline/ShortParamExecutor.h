// Carries out the one-letter syntax: collects the letters as the parser reports them, then
// turns them and the plain arguments into numbered commands: extract selected items (13), test
// (1 and 25), create (0) or add to (1 and 8) an archive, delete items (66 and 9). The commands
// run on the calling thread (the command line's); exit (7), the password question (67) and the
// closing that gives the archive its times back (2) run on the GUI thread.
//
// Every started command gets a completion that ends the run: with success it gives the archive
// its times back (k) and clears archive attributes (a+, i), then in any case the program closes.
// The add mode that the letters ask for is the settings' value only while their operation runs.
#pragma once

#include "RunOutcome.h"
#include "ShortOperation.h"
#include "ShortOptions.h"

#include <boost/any.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ICommandDispatcher;

class CShortParamExecutor {
public:
    // commands: where the numbered commands go; it outlives the executor and the operations it
    // starts. outcome: told of every refusal and of every started operation's end.
    explicit CShortParamExecutor(ICommandDispatcher& commands,
                                 boost::shared_ptr<RunOutcome> outcome = boost::make_shared<RunOutcome>());
    // Gives back a temporary folder that letter b replaced.
    ~CShortParamExecutor();
    CShortParamExecutor(const CShortParamExecutor&) = delete;
    CShortParamExecutor& operator=(const CShortParamExecutor&) = delete;

    // One letter and its value (a std::wstring, empty for a switch). Letter e writes the
    // overwrite choice into the settings at once, letter b the temporary folder. Throws
    // CBadDateParam for a bad date of t or T.
    void SetOption(const std::wstring& name, boost::any value);

    // Decides the operation and starts its commands. Throws the command line's errors before
    // anything starts. True when the run ends by itself: a started operation's completion, or
    // the program's exit, closes it. False when nothing was started (the archive to test does
    // not exist).
    bool Execute(const std::vector<std::wstring>& arguments);

private:
    bool ExtractFiles();
    bool TestArchive();
    bool AddFiles();
    // The password of an encrypting add, from the command line or asked for; false when none
    // was given.
    bool TakePassword();
    bool DeleteFiles();

    ICommandDispatcher& commands_;
    boost::shared_ptr<RunOutcome> outcome_;
    ShortOptions options_;
    ShortOperation operation_;
    std::wstring startFolder_;
    std::wstring savedTemporaryFolder_;
};
