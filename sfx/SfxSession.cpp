/*
 * Runs the whole self-extraction over an ISfxUi. It opens the program's own file, finds where the
 * image ends and the attached archive begins, and opens that range with OpenPayload, asking for
 * passwords again as needed. It then takes a destination from the options or the default, lets the
 * interface change it, makes it a full path and creates it. ExtractAll runs inside the interface's
 * RunExtraction, and its report is turned into a message and an exit code. ExitCodeOf and
 * DescribeReport rank the same outcomes in the same order.
 */
#include "SfxSession.h"

#include "FileStreams.h"
#include "ImageEnd.h"
#include "PayloadOpener.h"
#include "SfxResourceIds.h"
#include "Texts.h"

namespace sfx {

namespace {

// Failures past this count are not listed one by one; the message gives only how many more there
// are.
constexpr size_t kListedFailures = 10;

std::wstring FileNameOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A name starting with its only dot is kept whole: ".config" stays ".config", "setup.exe" gives
// "setup" and "a.b.exe" gives "a.b".
std::wstring TitleOf(const std::wstring& path)
{
    std::wstring name = FileNameOf(path);
    size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
}

UINT FailureTextId(EItemFailure kind)
{
    switch (kind) {
    case EItemFailure::UnsafeName: return IDS_FAIL_UNSAFE_NAME;
    case EItemFailure::CannotCreateFolder: return IDS_FAIL_CREATE_FOLDER;
    case EItemFailure::CannotCreateFile: return IDS_FAIL_CREATE_FILE;
    case EItemFailure::WriteFailed: return IDS_FAIL_WRITE;
    case EItemFailure::UnsupportedMethod: return IDS_FAIL_METHOD;
    case EItemFailure::DataError: return IDS_FAIL_DATA;
    case EItemFailure::CrcError: return IDS_FAIL_CRC;
    case EItemFailure::WrongPassword: return IDS_FAIL_PASSWORD;
    case EItemFailure::UnexpectedEnd: return IDS_FAIL_END;
    case EItemFailure::Damaged: return IDS_FAIL_DAMAGED;
    }
    // Reached only for a value outside the listed enumerators.
    return IDS_FAIL_DAMAGED;
}

bool HasWrongPassword(const ExtractReport& report)
{
    for (const ItemFailure& failure : report.failures)
        if (failure.kind == EItemFailure::WrongPassword) return true;
    return false;
}

// Each read is positioned by the OVERLAPPED offset, split into low and high 32 bits, rather than
// by the file pointer. A short read counts as a failure. FindImageEnd gets this reader and the
// file size and gives the offset where the image ends.
std::optional<uint64_t> ArchiveStart(HANDLE file, uint64_t fileSize)
{
    ReadAtFn readAt = [file](uint64_t offset, void* buffer, size_t size) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        return ReadFile(file, buffer, static_cast<DWORD>(size), &got, &at) && got == size;
    };
    return FindImageEnd(readAt, fileSize);
}

// Hands each password request from the PasswordKeeper straight to the user interface.
class SessionPrompt : public IPasswordPrompt {
public:
    explicit SessionPrompt(ISfxUi& ui) : ui_(ui) {}
    bool AskPassword(std::wstring& password, bool afterWrongOne) override
    {
        return ui_.AskPassword(password, afterWrongOne);
    }
private:
    ISfxUi& ui_;
};

} // namespace

// For "C:\dl\setup.exe" this gives "C:\dl\setup"; a bare "setup.exe" gives ".\setup".
std::wstring DefaultDestination(const std::wstring& programPath)
{
    size_t slash = programPath.find_last_of(L"\\/");
    std::wstring folder = slash == std::wstring::npos ? std::wstring(L".") : programPath.substr(0, slash);
    return folder + L"\\" + TitleOf(programPath);
}

// Cancelling outranks a password problem, which outranks other failures. A single item with a
// wrong password therefore gives Password even when other items failed for other reasons.
ESfxExit ExitCodeOf(const ExtractReport& report)
{
    if (report.cancelled) return ESfxExit::Cancelled;
    if (report.passwordDeclined || HasWrongPassword(report)) return ESfxExit::Password;
    if (!report.failures.empty() || report.archiveDamaged) return ESfxExit::ItemErrors;
    return ESfxExit::Success;
}

// A Password outcome with item failures and no refusal falls through to the item list, so each
// item's reason is shown. With 13 failures, 10 are listed and the rest line reports 3.
std::wstring DescribeReport(const ExtractReport& report)
{
    switch (ExitCodeOf(report)) {
    case ESfxExit::Success:
    case ESfxExit::Cancelled:
        return std::wstring();
    case ESfxExit::Password:
        if (report.failures.empty() || report.passwordDeclined) return LoadText(IDS_PASSWORD_WRONG);
        break;
    default:
        break;
    }
    // With no failures, only a damaged archive can have brought the code here.
    if (report.failures.empty()) return LoadText(IDS_ARCHIVE_DAMAGED);
    std::wstring text = LoadText(IDS_ITEM_ERRORS);
    for (size_t i = 0; i < report.failures.size() && i < kListedFailures; ++i) {
        const ItemFailure& failure = report.failures[i];
        std::wstring reason = LoadText(FailureTextId(failure.kind));
        // A nonzero system error is added in parentheses after the item's reason.
        if (failure.systemError) reason += L" (" + SystemErrorText(failure.systemError) + L")";
        text += L"\n" + failure.path + L": " + reason;
    }
    if (report.failures.size() > kListedFailures)
        text += L"\n" + FormatText(IDS_MORE_ERRORS, std::to_wstring(report.failures.size() - kListedFailures));
    if (report.archiveDamaged) text += L"\n\n" + LoadText(IDS_ARCHIVE_DAMAGED);
    return text;
}

ESfxExit RunSelfExtractor(const std::wstring& programPath, const SfxOptions& options, ISfxUi& ui)
{
    handles::FileHandle self(CreateFileW(programPath.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!self || !GetFileSizeEx(self.Get(), &size)) {
        ui.ShowError(FormatText(IDS_CANNOT_READ_SELF, programPath, SystemErrorText(GetLastError())));
        return ESfxExit::CannotOpen;
    }
    const uint64_t fileSize = static_cast<uint64_t>(size.QuadPart);
    std::optional<uint64_t> start = ArchiveStart(self.Get(), fileSize);
    // A start at or past the end means nothing follows the image.
    if (!start || *start >= fileSize) {
        ui.ShowError(LoadText(IDS_NO_ARCHIVE));
        return ESfxExit::CannotOpen;
    }
    // The stream takes the file handle by move, together with the archive's start and its
    // remaining length.
    handles::ComPtr<CRangeInStream> stream(new CRangeInStream(std::move(self), *start, fileSize - *start));

    SessionPrompt prompt(ui);
    // The keeper starts with the command-line password and falls back to the prompt when it needs
    // another.
    PasswordKeeper passwords(prompt, options.password);
    OpenedArchive opened;
    // Opening is retried only after a wrong password for which AskAgain succeeds; every other
    // result leaves the loop or the function.
    for (bool opening = true; opening;) {
        switch (OpenPayload(stream.Get(), passwords, opened)) {
        case EOpenResult::Opened:
            opening = false;
            break;
        case EOpenResult::NotAnArchive:
            ui.ShowError(LoadText(IDS_NOT_ARCHIVE));
            return ESfxExit::CannotOpen;
        case EOpenResult::WrongPassword:
            if (passwords.AskAgain()) break;
            [[fallthrough]];
        case EOpenResult::PasswordDeclined:
            ui.ShowError(LoadText(IDS_PASSWORD_WRONG));
            return ESfxExit::Password;
        }
    }

    // The command-line destination wins over the default; the interface may still change it or
    // cancel.
    std::wstring folder = options.destination.value_or(DefaultDestination(programPath));
    if (!ui.ChooseDestination(FileNameOf(programPath), folder)) return ESfxExit::Cancelled;
    // A buffer of 32768 characters holds the longest extended-length path. GetFullPathNameW
    // returns 0 on error and the needed size when the buffer is too small, so both cases are
    // rejected.
    wchar_t full[32768];
    DWORD length = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
    if (length == 0 || length >= std::size(full)) {
        ui.ShowError(FormatText(IDS_CANNOT_CREATE_DEST, folder, SystemErrorText(GetLastError())));
        return ESfxExit::CannotOpen;
    }
    OutputTree output(std::wstring(full, length));
    // CreateRoot returns a nonzero system error code on failure.
    if (DWORD error = output.CreateRoot()) {
        ui.ShowError(FormatText(IDS_CANNOT_CREATE_DEST, folder, SystemErrorText(error)));
        return ESfxExit::CannotOpen;
    }

    ExtractTarget target;
    target.output = &output;
    target.unnamedItemName = TitleOf(programPath);
    // The keeper that opened the archive is passed on to ExtractAll for the items.
    ExtractReport report = ui.RunExtraction(
        [&](IExtractProgress& progress) { return ExtractAll(opened.archive.Get(), target, passwords, progress); });
    // The archive is closed before the outcome is shown.
    opened.archive->Close();

    std::wstring message = DescribeReport(report);
    if (!message.empty()) ui.ShowError(message);
    return ExitCodeOf(report);
}

} // namespace sfx
