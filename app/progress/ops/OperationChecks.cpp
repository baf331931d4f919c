/*
 * Decides whether an archive operation may run, matches names against wildcards, and builds
 * destination paths for items. CheckArchiveOperation reads facts from the archive and passes them
 * to DecideArchiveOperation, which depends only on those facts and the operation kind, so the two
 * can be tested apart. A refusal that is not quiet is shown with the format's name, or with a
 * fixed name for a nested archive. Character comparison is case-insensitive through the global
 * locale's ctype facet.
 */
#include "OperationChecks.h"

#include "foundation/MessageBoxes.h"
#include "model/Archive.h"
#include "model/ArchiveItem.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <locale>

namespace {

const wchar_t kNestedName[] = L"splited";

ArchiveOperationVerdict Refuse(int textId, int captionId)
{
    ArchiveOperationVerdict verdict;
    verdict.allowed = false;
    verdict.textId = textId;
    verdict.captionId = captionId;
    return verdict;
}

wchar_t Upper(wchar_t c)
{
    // The facet of the current global locale is fetched at every call.
    return std::use_facet<std::ctype<wchar_t>>(std::locale()).toupper(c);
}

bool Same(wchar_t a, wchar_t b) { return Upper(a) == Upper(b); }

} // namespace

ArchiveOperationVerdict DecideArchiveOperation(const ArchiveOperationFacts& facts, unsigned kind)
{
    switch (kind) {
    case OpAdd:
        // A single-file format accepts an addition only while empty: an empty one is allowed, one
        // that already holds its file is refused.
        if (facts.canUpdate && (!facts.singleFile || facts.isEmpty)) return ArchiveOperationVerdict();
        return Refuse(IDS_REASON_CANNOT_ADD, IDS_REASON_CANNOT_ADD_TITLE);
    case OpDelete:
        if (facts.canUpdate && !facts.singleFile) return ArchiveOperationVerdict();
        return Refuse(IDS_REASON_CANNOT_DELETE, IDS_REASON_CANNOT_DELETE_TITLE);
    case OpNewFolder:
        if (facts.canUpdate && !facts.singleFile) return ArchiveOperationVerdict();
        return Refuse(0, 0);
    case OpUpdate:
        if (facts.canUpdate) return ArchiveOperationVerdict();
        return Refuse(0, 0);
    case OpEncrypt:
        if (facts.canUpdate && facts.canEncrypt) return ArchiveOperationVerdict();
        return Refuse(0, 0);
    case OpReserved:
    case OpSplitMerge:
        if (facts.formatFound) return ArchiveOperationVerdict();
        return Refuse(0, 0);
    // Kinds not listed are always allowed.
    default:
        return ArchiveOperationVerdict();
    }
}

bool CheckArchiveOperation(const boost::shared_ptr<Archive>& archive, unsigned kind, bool quiet)
{
    if (!archive) return false;
    ArchiveOperationFacts facts;
    facts.canUpdate = archive->CanUpdate();
    CompressorInfo info;
    facts.formatFound = archive->GetCompressorInfo(info);
    if (facts.formatFound) {
        facts.singleFile = info.singleFile;
        facts.canEncrypt = info.canEncrypt;
    }
    // Emptiness is read only for OpAdd, the only kind whose decision uses it.
    if (kind == OpAdd) facts.isEmpty = archive->IsEmpty();
    facts.nested = archive->IsNested();
    facts.formatName = archive->GetFormatName();

    ArchiveOperationVerdict verdict = DecideArchiveOperation(facts, kind);
    if (verdict.allowed) return true;
    if (quiet) return false;

    const std::wstring name = facts.nested ? std::wstring(kNestedName) : facts.formatName;
    MessageFormat text(IDS_OPERATION_NOT_ALLOWED);
    // The refusal's reason and caption ids are inserted into the general message formats.
    text % static_cast<unsigned>(verdict.textId) % name;
    MessageFormat caption(IDS_OPERATION_NOT_ALLOWED_CAPTION);
    caption % static_cast<unsigned>(verdict.captionId);
    ShowInformation(text, caption, MB_OK);
    return false;
}

int MatchWildcard(const std::wstring& name, const std::wstring& pattern, bool whole)
{
    // Tries each start position in the name; when whole is set, the first mismatch ends the search
    // at start 0. Once start reaches the end of the name, a non-empty pattern gives -1, so the
    // loop ends. An empty pattern returns 0 at once.
    for (size_t start = 0;; ++start) {
        size_t i = start;
        size_t j = 0;
        bool mismatch = false;
        while (i < name.size() && j < pattern.size()) {
            if (pattern[j] == L'*') {
                // A star consumes at least name[i]: it either skips one more name character or
                // hands the rest of the pattern to a recursive call on the tail after name[i].
                const bool lastOfName = i + 1 == name.size();
                const bool lastOfPattern = j + 1 == pattern.size();
                // A trailing star swallows the name up to its last character, then recurses on an
                // empty tail with an empty pattern, which matches.
                if (!lastOfName && lastOfPattern) {
                    ++i;
                    continue;
                }
                // A cheap skip: when the character after the star cannot match the next name
                // character, no recursion is tried at this position.
                if (!lastOfName && pattern[j + 1] != L'*' && !Same(pattern[j + 1], name[i + 1])) {
                    ++i;
                    continue;
                }
                int rest = MatchWildcard(name.substr(i + 1), pattern.substr(j + 1), whole);
                if (rest != -1) return rest;
                ++i;
                continue;
            }
            if (pattern[j] == L'?' || Same(pattern[j], name[i])) {
                ++i;
                ++j;
                continue;
            }
            mismatch = true;
            break;
        }
        if (mismatch) {
            if (whole) return -1;
            continue;
        }
        if (whole && i < name.size()) return -1;
        // A name used up before the pattern fails: "ab" against "ab?" gives -1. Without whole,
        // "xabc" against "ab" fails at start 0 and matches at start 1.
        if (i >= name.size() && j < pattern.size()) return -1;
        return static_cast<int>(start);
    }
}

std::vector<std::wstring> MakeItemPaths(const std::vector<boost::shared_ptr<ArchiveItem>>& items,
                                        const std::wstring& folder)
{
    std::vector<std::wstring> paths;
    paths.reserve(items.size());
    for (const auto& item : items) paths.push_back(folder + L"\\" + item->GetName());
    return paths;
}
