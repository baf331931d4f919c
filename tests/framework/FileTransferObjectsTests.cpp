// The pieces of file drag and drop and the clipboard, on their own: the CF_HDROP block as the
// program writes and reads it, the data object that hands out copies of it, the drop source
// that makes the files only at the drop, and the drop target that takes copies only.
#include <gtest/gtest.h>

#include "framework/DataObject.h"
#include "framework/DropSource.h"
#include "framework/DropTarget.h"
#include "framework/FileDropList.h"

#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::wstring>;

// Wraps the bytes in a fw::GlobalBlock through fw::CopyToGlobal, because ReadDropFiles and
// DataRecord work on global memory handles rather than on vectors.
fw::GlobalBlock Global(const std::vector<BYTE>& bytes)
{
    return fw::CopyToGlobal(bytes.data(), bytes.size());
}

// A block as another program may write it: its list at the offset, wide or in the ANSI code
// page, and the offset its header names (the same unless told).
std::vector<BYTE> ForeignBlock(DWORD listOffset, bool wide, const std::string& list, DWORD named = 0)
{
    // The block is zero-filled and sized to end exactly where the list ends, so any gap between
    // the 20-byte DROPFILES header and listOffset stays zero; with listOffset 28, bytes 20 to 27
    // are zero.
    std::vector<BYTE> block(listOffset + list.size(), 0);
    DROPFILES header{};
    // A named of 0 means "the same as listOffset"; a nonzero value lets the header point somewhere
    // other than where the list really lies, as the 0x7FFFFFF0 case does.
    header.pFiles = named ? named : listOffset;
    // With fWide false, the reader must take the list bytes as ANSI code page text rather than
    // UTF-16.
    header.fWide = wide;
    std::memcpy(block.data(), &header, sizeof(header));
    std::memcpy(block.data() + listOffset, list.data(), list.size());
    return block;
}

// Copies the raw wchar_t storage byte for byte and adds no terminator, so callers spell out their
// NULs through the length-taking wstring constructor; on Windows, L"C:\\a.txt" (8 characters)
// gives 16 bytes.
std::string WideBytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

TEST(FileDropList, TwoPathsMakeTheHeaderThenEachPathWithItsNulAndOneMoreNul)
{
    const std::vector<BYTE> block = fw::BuildDropFiles({L"D:\\a", L"D:\\bc"});
    // 44 is the 20-byte header plus 12 wide characters: 4 for the first path, 1 NUL, 5 for the
    // second path, 1 NUL and 1 closing NUL, which makes 24 bytes.
    ASSERT_EQ(44u, block.size());
    DROPFILES header{};
    std::memcpy(&header, block.data(), sizeof(header));
    // pFiles is 20, so the list starts directly after the header with no gap.
    EXPECT_EQ(20u, header.pFiles);
    EXPECT_EQ(0, header.pt.x);
    EXPECT_EQ(0, header.pt.y);
    EXPECT_FALSE(header.fNC);
    EXPECT_TRUE(header.fWide);
    const std::wstring list(reinterpret_cast<const wchar_t*>(block.data() + 20), 12);
    EXPECT_EQ(std::wstring(L"D:\\a\0D:\\bc\0\0", 12), list);
    // An empty path list yields no block at all, not a header followed by only a closing NUL.
    EXPECT_TRUE(fw::BuildDropFiles({}).empty());
}

TEST(FileDropList, PathsAreWrittenInTheirOrdinaryForm)
{
    const struct {
        const wchar_t* path;
        const wchar_t* written;
    } cases[] = {
        {L"\\\\?\\C:\\x", L"C:\\x"},
        {L"\\\\?\\UNC\\srv\\share\\x", L"\\\\srv\\share\\x"},
        {L"\\\\?\\unc\\srv\\x", L"\\\\srv\\x"},   // the prefix in any letter case, as the system reads it
        {L"C:\\plain", L"C:\\plain"},
        {L"\\\\srv\\share", L"\\\\srv\\share"},
    };
    for (const auto& c : cases) {
        fw::GlobalBlock block = Global(fw::BuildDropFiles({c.path}));
        EXPECT_EQ(Paths{c.written}, fw::ReadDropFiles(block.Get())) << testing::PrintToString(std::wstring(c.path));
    }
}

TEST(FileDropList, ListsAreReadWhereverAndHoweverTheyAreWrittenAndAtFullLength)
{
    // The path is 3 + 300 + 8 = 311 characters, beyond the 260 of MAX_PATH, so the reader must not
    // cut paths at that length.
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'x') + L"\\end.txt";
    const struct {
        const char* what;
        std::vector<BYTE> block;
        Paths paths;
    } cases[] = {
        {"the program's own", fw::BuildDropFiles({L"C:\\a.txt", L"D:\\b c\\\x00e9.doc"}),
         {L"C:\\a.txt", L"D:\\b c\\\x00e9.doc"}},
        {"ANSI", ForeignBlock(20, false, std::string("C:\\a.txt\0C:\\b.txt\0\0", 19)), {L"C:\\a.txt", L"C:\\b.txt"}},
        {"a gap behind the header", ForeignBlock(28, true, WideBytes(std::wstring(L"C:\\a.txt\0\0", 10))),
         {L"C:\\a.txt"}},
        {"a path past the classic limit", fw::BuildDropFiles({longPath, L"C:\\z"}), {longPath, L"C:\\z"}},
        {"no paths", ForeignBlock(20, true, WideBytes(std::wstring(L"\0", 1))), {}},
        // Blocks that would be read past their end give nothing.
        {"a list without its end", ForeignBlock(20, true, WideBytes(L"C:\\a.txt")), {}},
        {"a list start past the end", ForeignBlock(20, true, WideBytes(std::wstring(L"C:\\a\0\0", 6)), 0x7FFFFFF0), {}},
        {"shorter than the header", std::vector<BYTE>(12, 0), {}},
    };
    for (const auto& c : cases) {
        fw::GlobalBlock block = Global(c.block);
        // Checks only that the copy into global memory succeeded, so a failure here is not
        // mistaken for a reading result.
        ASSERT_TRUE(block) << c.what;
        EXPECT_EQ(c.paths, fw::ReadDropFiles(block.Get())) << c.what;
    }
    // A null handle reads as an empty list rather than failing.
    EXPECT_TRUE(fw::ReadDropFiles(nullptr).empty());
}

// Builds a data object holding one CF_HDROP record with the given list; on failure the EXPECT
// records it and an empty pointer comes back.
handles::ComPtr<IDataObject> FileListObject(const Paths& paths)
{
    std::vector<fw::DataRecord> records;
    records.push_back(fw::DataRecord{fw::FileListFormat(), Global(fw::BuildDropFiles(paths))});
    handles::ComPtr<IDataObject> data;
    EXPECT_EQ(S_OK, fw::CreateDataObject(std::move(records), data.Put()));
    return data;
}

TEST(DataObject, HandsOutCopiesOfItsListThatTheReceiverOwns)
{
    handles::ComPtr<IDataObject> data = FileListObject({L"C:\\a.txt", L"C:\\b.txt"});
    ASSERT_TRUE(data);
    FORMATETC format = fw::FileListFormat();
    // Two rounds show that each GetData hands out a fresh copy: the first copy is zeroed and
    // freed, yet the second still reads the whole list, and the null pUnkForRelease lets
    // ReleaseStgMedium free the memory itself.
    for (int time = 0; time < 2; ++time) {
        STGMEDIUM medium{};
        ASSERT_EQ(S_OK, data->GetData(&format, &medium));
        EXPECT_EQ(DWORD(TYMED_HGLOBAL), medium.tymed);
        EXPECT_EQ(nullptr, medium.pUnkForRelease);
        EXPECT_EQ((Paths{L"C:\\a.txt", L"C:\\b.txt"}), fw::ReadDropFiles(medium.hGlobal));
        // The receiver spoils and frees its copy; the next one is whole again.
        std::memset(::GlobalLock(medium.hGlobal), 0, ::GlobalSize(medium.hGlobal));
        ::GlobalUnlock(medium.hGlobal);
        ::ReleaseStgMedium(&medium);
    }
    // The temporary object lives until the end of the full expression, long enough for
    // ReadDroppedFiles to fetch and read its list.
    EXPECT_EQ(Paths{L"C:\\a.txt"}, fw::ReadDroppedFiles(FileListObject({L"C:\\a.txt"}).Get()));
    // Creating a data object with no records and no out pointer is refused up front.
    EXPECT_EQ(E_INVALIDARG, fw::CreateDataObject({}, nullptr));
}

TEST(DataObject, AnswersOnlyForItsFormatAndAspectOverGlobalMemory)
{
    handles::ComPtr<IDataObject> data = FileListObject({L"C:\\a.txt"});
    const struct {
        const char* what;
        CLIPFORMAT format;
        DWORD aspect;
        DWORD tymed;
        HRESULT answer;
    } cases[] = {
        {"its own", CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK},
        {"any medium that includes memory", CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_ISTREAM, S_OK},
        {"another format", CF_TEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, DV_E_FORMATETC},
        {"another aspect", CF_HDROP, DVASPECT_THUMBNAIL, TYMED_HGLOBAL, DV_E_FORMATETC},
        {"another medium", CF_HDROP, DVASPECT_CONTENT, TYMED_ISTREAM, DV_E_FORMATETC},
    };
    for (const auto& c : cases) {
        // Fields in order are format, no target device, aspect, lindex -1 and a tymed bitmask; the
        // object answers whenever that mask includes TYMED_HGLOBAL.
        FORMATETC format{c.format, nullptr, c.aspect, -1, c.tymed};
        EXPECT_EQ(c.answer, data->QueryGetData(&format)) << c.what;
        STGMEDIUM medium{};
        const HRESULT got = data->GetData(&format, &medium);
        EXPECT_EQ(c.answer, got) << c.what;
        // Only a successful GetData filled the medium, so only then is there anything to release.
        if (SUCCEEDED(got)) ::ReleaseStgMedium(&medium);
    }

    handles::ComPtr<IEnumFORMATETC> formats;
    ASSERT_EQ(S_OK, data->EnumFormatEtc(DATADIR_GET, formats.Put()));
    FORMATETC listed[2]{};
    ULONG count = 0;
    // Two slots are asked for and only one is filled, because the object lists just its single
    // format.
    formats->Next(2, listed, &count);
    ASSERT_EQ(1u, count);
    EXPECT_EQ(CLIPFORMAT(CF_HDROP), listed[0].cfFormat);
    EXPECT_EQ(E_NOTIMPL, data->EnumFormatEtc(DATADIR_SET, formats.Put()));

    FORMATETC format = fw::FileListFormat();
    STGMEDIUM medium{};
    // Even its own format is refused for GetDataHere, so receivers must go through GetData to get
    // a copy.
    EXPECT_EQ(DV_E_FORMATETC, data->GetDataHere(&format, &medium));
    EXPECT_EQ(E_NOTIMPL, data->SetData(&format, &medium, FALSE));
    DWORD connection = 0;
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, data->DAdvise(&format, 0, nullptr, &connection));
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, data->DUnadvise(0));
    handles::ComPtr<IDropTarget> notOffered;
    EXPECT_EQ(E_NOINTERFACE, data.QueryInterface(IID_IDropTarget, notOffered));
    EXPECT_FALSE(notOffered);
}

// Counts renders, returns the configured outcome and, while rendering, asks the same source again
// to see what it answers during the wait for the files.
class RecordingSource : public fw::IDragDropSourceHandler {
public:
    bool RenderDraggedFiles() override
    {
        ++renders;
        // The drag's tracking may ask again from the loop that waits for the files.
        if (source) answerMeanwhile = source->QueryContinueDrag(FALSE, 0);
        return rendered;
    }
    int renders = 0;
    bool rendered = true;
    IDropSource* source = nullptr;
    // E_FAIL stays in place when no render happened, so the S_OK check below holds only for a real
    // nested call.
    HRESULT answerMeanwhile = E_FAIL;
};

TEST(DropSource, TheFilesAreMadeOnlyWhenTheButtonIsReleasedOverATargetThatTakesThem)
{
    const struct {
        const char* what;
        DWORD lastEffect;
        BOOL escape;
        DWORD keys;
        bool rendered;
        HRESULT answer;
        int renders;
    } cases[] = {
        {"button still down", DROPEFFECT_COPY, FALSE, MK_LBUTTON, true, S_OK, 0},
        {"escape", DROPEFFECT_COPY, TRUE, MK_LBUTTON, true, DRAGDROP_S_CANCEL, 0},
        {"escape after letting go", DROPEFFECT_COPY, TRUE, 0, true, DRAGDROP_S_CANCEL, 0},
        {"let go where nothing takes them", DROPEFFECT_NONE, FALSE, 0, true, DRAGDROP_S_CANCEL, 0},
        {"let go over a copying target", DROPEFFECT_COPY, FALSE, 0, true, DRAGDROP_S_DROP, 1},
        {"let go over a moving target", DROPEFFECT_MOVE, FALSE, 0, true, DRAGDROP_S_DROP, 1},
        {"the files could not be made", DROPEFFECT_COPY, FALSE, 0, false, DRAGDROP_S_CANCEL, 1},
    };
    for (const auto& c : cases) {
        RecordingSource handler;
        handler.rendered = c.rendered;
        handles::ComPtr<IDropSource> source;
        ASSERT_EQ(S_OK, fw::CreateDropSource(handler, source.Put()));
        handler.source = source.Get();
        // GiveFeedback stores the last effect the target reported, and QueryContinueDrag uses it:
        // with the button up and an effect other than none it renders; escape cancels whatever the
        // buttons show. For "the files could not be made", COPY with keys 0 renders once, gets
        // false and answers DRAGDROP_S_CANCEL.
        source->GiveFeedback(c.lastEffect);
        EXPECT_EQ(c.answer, source->QueryContinueDrag(c.escape, c.keys)) << c.what;
        EXPECT_EQ(c.renders, handler.renders) << c.what;
        // The nested call made with the button up still gets S_OK, so a render in progress does
        // not start a second render or end the drag.
        if (c.renders) EXPECT_EQ(S_OK, handler.answerMeanwhile) << c.what << ": the drag goes on meanwhile";
    }
}

TEST(DropSource, AMoveShowsTheOleMoveCursorWhereTheSystemHasOneOtherwiseTheDefaultOnes)
{
    RecordingSource handler;
    handles::ComPtr<IDropSource> source;
    ASSERT_EQ(S_OK, fw::CreateDropSource(handler, source.Put()));
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source->GiveFeedback(DROPEFFECT_COPY));
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source->GiveFeedback(DROPEFFECT_NONE));

    // Loaded as an image resource only, so its resource table can be searched; the move answer is
    // expected to be S_OK exactly when that cursor group is present.
    handles::ModuleHandle ole(::LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    const bool hasMoveCursor = ole && ::FindResourceW(ole.Get(), MAKEINTRESOURCEW(3), RT_GROUP_CURSOR);
    const HRESULT answer = source->GiveFeedback(DROPEFFECT_MOVE);
    EXPECT_EQ(hasMoveCursor ? S_OK : DRAGDROP_S_USEDEFAULTCURSORS, answer);
    // After answering S_OK the source must have set a cursor itself.
    if (hasMoveCursor) EXPECT_NE(nullptr, ::GetCursor());
    EXPECT_EQ(E_INVALIDARG, fw::CreateDropSource(handler, nullptr));
}

class RecordingTarget : public fw::IDragDropTargetHandler {
public:
    bool CanAcceptDrop(const Paths& paths) override
    {
        asked.push_back(paths);
        return accept;
    }
    void OnDrop(const Paths& paths) override { dropped.push_back(paths); }
    bool accept = true;
    std::vector<Paths> asked;
    std::vector<Paths> dropped;
};

TEST(DropTarget, TakesOnlyCopiesOfListsItsHandlerAccepts)
{
    const struct {
        const char* what;
        bool accept;
        DWORD allowed;
        DWORD effect;
    } cases[] = {
        {"copy or move allowed", true, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {"copy and link allowed", true, DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_COPY},
        {"move only", true, DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {"refused", false, DROPEFFECT_COPY, DROPEFFECT_NONE},
    };
    const Paths paths{L"C:\\in\\a.txt", L"C:\\in\\b.txt"};
    for (const auto& c : cases) {
        RecordingTarget handler;
        handler.accept = c.accept;
        handles::ComPtr<IDropTarget> target;
        ASSERT_EQ(S_OK, fw::CreateDropTarget(handler, target.Put()));
        handles::ComPtr<IDataObject> data = FileListObject(paths);
        // effect is in and out: it is reset to the allowed set before each call because the target
        // overwrites it with its choice.
        DWORD effect = c.allowed;
        EXPECT_EQ(S_OK, target->DragEnter(data.Get(), MK_LBUTTON, POINTL{}, &effect));
        // The target offers only copying: COPY when that is allowed, and NONE for move-only or a
        // refused list.
        EXPECT_EQ(c.effect, effect) << c.what;
        effect = c.allowed;
        EXPECT_EQ(S_OK, target->DragOver(0, POINTL{}, &effect));
        EXPECT_EQ(c.effect, effect) << c.what;
        effect = c.allowed;
        EXPECT_EQ(S_OK, target->Drop(data.Get(), 0, POINTL{}, &effect));
        EXPECT_EQ(c.effect, effect) << c.what;
        // Three calls yet one entry: the list is judged once at DragEnter and that answer is
        // reused by DragOver and Drop.
        EXPECT_EQ(std::vector<Paths>{paths}, handler.asked) << c.what;
        // OnDrop runs only for an accepted list.
        EXPECT_EQ(c.accept ? std::vector<Paths>{paths} : std::vector<Paths>(), handler.dropped) << c.what;
    }
}

TEST(DropTarget, ADataObjectWithoutAFileListIsAskedAboutAsAnEmptyList)
{
    RecordingTarget handler;
    handles::ComPtr<IDropTarget> target;
    ASSERT_EQ(S_OK, fw::CreateDropTarget(handler, target.Put()));
    std::vector<fw::DataRecord> records;
    FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    const std::wstring words = L"not files";
    // The size counts the closing NUL, though the record is text and not a file list.
    records.push_back(fw::DataRecord{text, fw::CopyToGlobal(words.c_str(), (words.size() + 1) * sizeof(wchar_t))});
    handles::ComPtr<IDataObject> data;
    ASSERT_EQ(S_OK, fw::CreateDataObject(std::move(records), data.Put()));
    handler.accept = false;
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, target->DragEnter(data.Get(), 0, POINTL{}, &effect));
    // Data with no CF_HDROP still reaches the handler, as an empty list.
    EXPECT_EQ(std::vector<Paths>{Paths()}, handler.asked);
    // DragOver refuses a null effect pointer instead of writing through it.
    EXPECT_EQ(E_INVALIDARG, target->DragOver(0, POINTL{}, nullptr));
}

} // namespace
