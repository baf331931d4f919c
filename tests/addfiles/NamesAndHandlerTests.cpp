// How paths become names inside the archive, and the handler that asks about changed
// temporary files and writes them back.
#include "addfiles/AddItemNames.h"
#include "addfiles/TempsHandler.h"
#include "AddFilesTestSupport.h"
#include "foundation/ResourceStrings.h"
#include "resource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each path goes through four splitters. The generic forms use forward slashes, and the native
// forms keep backslashes. Drive, server and "\\?\" prefixes are dropped from the name without its
// root. A trailing backslash is ignored, as in the photos case, and a bare name has empty parents.
TEST(AddItemNames, NamesFromPaths)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* withoutRoot;
        const wchar_t* genericParent;
        const wchar_t* nativeParent;
        const wchar_t* last;
    } cases[] = {
        {L"D:\\data\\a.txt", L"data/a.txt", L"D:/data", L"D:\\data", L"a.txt"},
        {L"D:\\x.txt", L"x.txt", L"D:/", L"D:\\", L"x.txt"},
        {L"D:\\data\\photos\\", L"data/photos", L"D:/data", L"D:\\data", L"photos"},
        {L"\\\\server\\share\\a.txt", L"share/a.txt", L"//server/share", L"\\\\server\\share", L"a.txt"},
        {L"\\\\?\\D:\\long\\a.txt", L"long/a.txt", L"//?/D:/long", L"\\\\?\\D:\\long", L"a.txt"},
        {L"\\\\?\\UNC\\server\\share\\a.txt", L"share/a.txt", L"//?/UNC/server/share", L"\\\\?\\UNC\\server\\share",
         L"a.txt"},
        {L"a.txt", L"a.txt", L"", L"", L"a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.path));
        EXPECT_EQ(c.withoutRoot, addnames::WithoutRoot(c.path));
        EXPECT_EQ(c.genericParent, addnames::GenericParent(c.path));
        EXPECT_EQ(c.nativeParent, addnames::NativeParent(c.path));
        EXPECT_EQ(c.last, addnames::LastElement(c.path));
    }
}

// Below a folder base the name keeps a leading slash ("/photos"); below a drive root base such as
// "D:/" it has none ("photos").
TEST(AddItemNames, NamesBelowTheChosenFolder)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* base;
        const wchar_t* name;
    } cases[] = {
        {L"D:\\data\\photos", L"D:/data", L"/photos"},
        {L"D:\\data\\photos\\a.jpg", L"D:/data", L"/photos/a.jpg"},
        {L"D:\\data\\photos\\2007\\b.jpg", L"D:/data", L"/photos/2007/b.jpg"},
        {L"D:\\photos", L"D:/", L"photos"},
        {L"D:\\photos\\a.jpg", L"D:/", L"photos/a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, addnames::BelowBase(c.path, c.base)) << testsupport::Utf8(c.path);

    // Separators may differ and a trailing backslash is ignored, but an extra element makes the
    // paths different.
    EXPECT_TRUE(addnames::IsSameElements(L"D:\\data", L"D:/data"));
    EXPECT_TRUE(addnames::IsSameElements(L"D:\\data\\", L"D:/data"));
    EXPECT_FALSE(addnames::IsSameElements(L"D:\\data\\x", L"D:/data"));
}

// boxes is declared first, so the recorder is installed before the handler exists. handler is
// declared last, after every field its write-back lambda touches.
class TempsHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { addtest::UseLexornResources(); }

    addtest::RecordingPresenter boxes;
    std::vector<std::pair<std::wstring, std::wstring>> writtenFiles;
    std::wstring writtenPassword;
    int writes = 0;
    bool writeBackRuns = true;
    // The write-back records each call and returns writeBackRuns, so a test can make it fail.
    TempsHandler handler{[this](const std::vector<std::pair<std::wstring, std::wstring>>& files,
                                const std::wstring& password) {
        ++writes;
        writtenFiles = files;
        writtenPassword = password;
        return writeBackRuns;
    }};
};

TEST_F(TempsHandlerTest, AsksWithTheFilesPathAndMapsTheAnswer)
{
    struct Case {
        int button;
        int answer;
    } cases[] = {{IDYES, 0}, {IDNO, 1}, {IDCANCEL, 2}, {0, 2}};
    for (const Case& c : cases) {
        boxes.boxes.clear();
        boxes.answer = c.button;
        EXPECT_EQ(c.answer, handler.AskUpdate(L"C:\\temp\\Ravo\\report.txt"));
        // Each question shows exactly one box, with the file's path in its text.
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_NE(std::wstring::npos, boxes.boxes[0].text.find(L"C:\\temp\\Ravo\\report.txt"));
        EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), boxes.boxes[0].caption);
        // The masks separate the button set (Yes/No) from the icon (question).
        EXPECT_EQ(static_cast<unsigned>(MB_YESNO), boxes.boxes[0].style & MB_TYPEMASK);
        EXPECT_EQ(static_cast<unsigned>(MB_ICONQUESTION), boxes.boxes[0].style & MB_ICONMASK);
    }
    // Asking alone never writes back.
    EXPECT_EQ(0, writes);
}

TEST_F(TempsHandlerTest, WritesOneFileBackWithItsPassword)
{
    // The file's path and its name in the archive are passed as one pair, along with the password;
    // the result is whatever the write-back returns.
    EXPECT_TRUE(handler.UpdateArchive(L"C:\\t\\a.txt", L"docs/a.txt", L""));
    EXPECT_EQ((std::vector<std::pair<std::wstring, std::wstring>>{{L"C:\\t\\a.txt", L"docs/a.txt"}}), writtenFiles);
    EXPECT_EQ(L"", writtenPassword);

    writeBackRuns = false;
    EXPECT_FALSE(handler.UpdateArchive(L"C:\\t\\b.txt", L"b.txt", L"secret"));
    EXPECT_EQ(L"secret", writtenPassword);
    EXPECT_EQ(2, writes);
    // Writing back, even when it fails, shows no box.
    EXPECT_TRUE(boxes.boxes.empty());

    // An empty WriteBackFunction makes UpdateArchive return false.
    TempsHandler unwired{WriteBackFunction()};
    EXPECT_FALSE(unwired.UpdateArchive(L"C:\\t\\a.txt", L"a.txt", L""));
}

TEST_F(TempsHandlerTest, AFolderErrorIsAnErrorBoxWithoutThePath)
{
    // The text must be exactly the resource string, so the folder's path does not appear in it.
    handler.ReportTempFolderError(L"C:\\nowhere\\Ravo");
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ(LoadResourceString(IDS_NO_TEMP_FOLDER), boxes.boxes[0].text);
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), boxes.boxes[0].caption);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONERROR), boxes.boxes[0].style & MB_ICONMASK);
}

} // namespace

namespace {

TEST_F(TempsHandlerTest, AKeptFolderIsNamedInAWarning)
{
    const std::wstring folder = L"C:\\users\\me\\Temp\\Ravo\\Ravo1A2B";
    handler.ReportKeptFiles(folder);
    ASSERT_EQ(1u, boxes.boxes.size());
    // The folder must be followed by a period in the text, showing that the format's placeholder
    // was filled in.
    EXPECT_NE(std::wstring::npos, boxes.boxes[0].text.find(folder + L"."));
    EXPECT_NE(std::wstring::npos, boxes.boxes[0].text.find(L"kept")) << "not the bare format text";
    EXPECT_EQ(std::wstring::npos, boxes.boxes[0].text.find(L"%1%"));
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), boxes.boxes[0].caption);
    EXPECT_EQ(static_cast<unsigned>(MB_OK), boxes.boxes[0].style & MB_TYPEMASK);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONWARNING), boxes.boxes[0].style & MB_ICONMASK);
    // Reporting kept files never writes back.
    EXPECT_EQ(0, writes);
}

} // namespace
