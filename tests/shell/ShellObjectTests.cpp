// The extension's COM object as the file manager meets it, made through the class factory of
// the real RavoShell.dll: its interfaces, the menu through IContextMenu3, owner-draw messages,
// commands, the drop road, and the module's lock count.
#include "DropDataObject.h"
#include "OwnerDraw.h"
#include "RavoShellIds.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

using handles::ComPtr;
using shelltest::ProgramHome;
using shelltest::ProgramRecorder;
using testsupport::Utf8;

// Each test gets its own loaded library, one object made through the class factory and one empty
// popup menu, with OLE started in the constructor's body and stopped in the destructor's.
class ShellObject : public ::testing::Test {
protected:
    ShellObject() { ::OleInitialize(nullptr); }
    ~ShellObject() override { ::OleUninitialize(); }

    // The HRESULT is dropped: a refused interface shows as an empty pointer, which callers check
    // with ASSERT_TRUE or use directly.
    template <class Interface>
    ComPtr<Interface> As(REFIID iid)
    {
        ComPtr<Interface> out;
        object_->QueryInterface(iid, reinterpret_cast<void**>(out.Put()));
        return out;
    }

    // Hands the object a data object listing the paths, as a selection arrives from the file
    // manager, with no folder id and no registry key; the HRESULT is returned unchanged so tests
    // can check refusals.
    HRESULT Initialize(const std::vector<std::wstring>& paths)
    {
        return As<IShellExtInit>(IID_IShellExtInit)->Initialize(nullptr, MakeDropDataObject(paths).Get(), nullptr);
    }

    // The ids QueryContextMenu reports as used.
    int Query(UINT flags = CMF_NORMAL)
    {
        // Items go into popup_ from position 0 with ids 100 to 200; a success code carries the
        // count of ids used in its code part (6 for a zip), and -1 marks a failed call so it
        // cannot pass for a count.
        HRESULT hr = object_->QueryContextMenu(popup_.Get(), 0, 100, 200, flags);
        return SUCCEEDED(hr) ? HRESULT_CODE(hr) : -1;
    }

    // lpVerb takes either text or, through MAKEINTRESOURCEA(n), the command's offset n from the
    // first id; cbSize carries the structure's size as the API requires.
    HRESULT Invoke(LPCSTR verb)
    {
        CMINVOKECOMMANDINFO info = {};
        info.cbSize = sizeof(info);
        info.lpVerb = verb;
        return object_->InvokeCommand(&info);
    }

    // Members are built in declaration order, so the library is loaded before NewObject runs on
    // the next line, and destroyed in reverse, so the object is released before the library goes.
    shelltest::ShellLibrary library_;
    ComPtr<IContextMenu3> object_ = library_.NewObject();
    handles::Menu popup_{::CreatePopupMenu()};
};

TEST_F(ShellObject, AnswersItsInterfacesAndNotIPersistAlone)
{
    ASSERT_TRUE(object_);
    ComPtr<IUnknown> identity = As<IUnknown>(IID_IUnknown);
    const IID* answered[] = {&ravoshell::IID_IRavoShellExt, &IID_IDispatch, &IID_IShellExtInit, &IID_IContextMenu,
                             &IID_IContextMenu2, &IID_IContextMenu3, &IID_IDropTarget, &IID_IPersistFile};
    for (const IID* iid : answered) {
        ComPtr<IUnknown> interfacePointer = As<IUnknown>(*iid);
        ASSERT_TRUE(interfacePointer);
        EXPECT_EQ(identity.Get(), As<IUnknown>(IID_IUnknown).Get());
    }
    // The out pointer starts non-null so the test can see that a refused query sets it to null.
    void* persist = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, object_->QueryInterface(IID_IPersist, &persist));
    EXPECT_EQ(nullptr, persist);
    UINT count = 0;
    // The object reports exactly one type information through IDispatch.
    EXPECT_EQ(S_OK, As<IDispatch>(IID_IDispatch)->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
}

TEST_F(ShellObject, BuildsTheMenuOfEachSelectionAndOnlyWhenAskedForMoreThanTheDefault)
{
    // A data object without a file list and one with an empty list are both refused with
    // E_INVALIDARG.
    EXPECT_EQ(E_INVALIDARG, As<IShellExtInit>(IID_IShellExtInit)->Initialize(nullptr, MakeEmptyDataObject().Get(), nullptr));
    EXPECT_EQ(E_INVALIDARG, Initialize({}));

    ASSERT_EQ(S_OK, Initialize({L"D:\\in\\photos.zip"}));
    // With CMF_DEFAULTONLY the object adds nothing and reports zero ids, which the next line
    // confirms on the menu itself.
    EXPECT_EQ(0, Query(CMF_DEFAULTONLY));
    EXPECT_EQ(0, ::GetMenuItemCount(popup_.Get()));
    EXPECT_EQ(6, Query());

    // A second selection on the same object replaces the first.
    handles::Menu second(::CreatePopupMenu());
    ASSERT_EQ(S_OK, Initialize({L"D:\\work\\report.doc"}));
    // A fresh menu keeps the items of the first query out of the count; a .doc uses 5 ids and its
    // first item opens a submenu of 4 entries.
    HRESULT hr = object_->QueryContextMenu(second.Get(), 0, 100, 200, CMF_NORMAL);
    EXPECT_EQ(5, HRESULT_CODE(hr));
    MENUITEMINFOW top = {};
    top.cbSize = sizeof(top);
    top.fMask = MIIM_SUBMENU;
    ASSERT_TRUE(::GetMenuItemInfoW(second.Get(), 0, TRUE, &top));
    EXPECT_EQ(4, ::GetMenuItemCount(top.hSubMenu));

    // A drive root as the selection yields no items at all.
    ASSERT_EQ(S_OK, Initialize({L"E:\\"}));
    EXPECT_EQ(0, Query());

    // The menus read what the provider copied out: neither library is loaded again.
    for (const wchar_t* library : {L"Lexorn.dll", L"Tarnel.dll", L"7z.dll"})
        EXPECT_EQ(nullptr, ::GetModuleHandleW((testsupport::BinDir() + L"\\" + library).c_str())) << Utf8(library);
}

TEST_F(ShellObject, RefusesVerbsAsTextAndHasNoCommandStrings)
{
    ASSERT_EQ(S_OK, Initialize({L"D:\\in\\photos.zip"}));
    ASSERT_EQ(6, Query());
    // A verb given as text rather than as an offset is refused.
    EXPECT_EQ(E_INVALIDARG, Invoke("open"));
    // The buffer is prefilled so the test can see that neither call writes into it; the second
    // call passes half the size as the count of wide characters.
    char buffer[16] = "untouched";
    EXPECT_EQ(E_NOTIMPL, object_->GetCommandString(1, GCS_VERBA, nullptr, buffer, sizeof(buffer)));
    EXPECT_STREQ("untouched", buffer);
    EXPECT_EQ(E_NOTIMPL, object_->GetCommandString(1, GCS_HELPTEXTW, nullptr, buffer, sizeof(buffer) / 2));
    EXPECT_STREQ("untouched", buffer);
}

TEST_F(ShellObject, MeasuresAndDrawsOnlyTheMessagesAndActionsItOwns)
{
    ASSERT_EQ(S_OK, Initialize({L"D:\\in\\photos.zip"}));
    ASSERT_EQ(6, Query());
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_MENU;
    // Ids 101 and 103 lie in the range the query used from 100; both are measured, through
    // HandleMenuMsg2 and HandleMenuMsg, and must come out equally wide, as tall as a system menu
    // item.
    measure.itemID = 101;
    EXPECT_EQ(S_OK, object_->HandleMenuMsg2(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure), nullptr));
    EXPECT_GT(measure.itemWidth, 16u);
    EXPECT_EQ(static_cast<UINT>(::GetSystemMetrics(SM_CYMENU)), measure.itemHeight);
    MEASUREITEMSTRUCT again = {};
    again.CtlType = ODT_MENU;
    again.itemID = 103;
    EXPECT_EQ(S_OK, object_->HandleMenuMsg(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&again)));
    EXPECT_EQ(measure.itemWidth, again.itemWidth);

    // A draw with only the focus action, or of another control type, leaves the context alone.
    const struct {
        UINT type;
        UINT action;
        bool draws;
    } cases[] = {
        {ODT_MENU, ODA_FOCUS, false},
        {ODT_BUTTON, ODA_DRAWENTIRE, false},
        {ODT_MENU, ODA_DRAWENTIRE, true},
        {ODT_MENU, ODA_SELECT, true},
    };
    for (const auto& c : cases) {
        // For each case a 200 by 30 bitmap is filled white and the background colour set to blue;
        // the pixel at (198, 1), inside rcItem, must turn blue only when the object draws.
        handles::Owned<ravoshell::MemoryDCTraits> memory(::CreateCompatibleDC(nullptr));
        HDC dc = memory.Get();
        handles::Bitmap bitmap(::CreateBitmap(200, 30, 1, 32, nullptr));
        HGDIOBJ previous = ::SelectObject(dc, bitmap.Get());
        RECT all = {0, 0, 200, 30};
        handles::Brush white(::CreateSolidBrush(RGB(255, 255, 255)));
        ::FillRect(dc, &all, white.Get());
        ::SetBkColor(dc, RGB(0, 0, 255));
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = c.type;
        draw.itemAction = c.action;
        draw.itemID = 102;
        draw.hDC = dc;
        draw.rcItem = {0, 0, 200, 20};
        // The result is prefilled with 5 so the test sees the object write 0.
        LRESULT result = 5;
        EXPECT_EQ(S_OK, object_->HandleMenuMsg2(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw), &result));
        EXPECT_EQ(0, result);
        EXPECT_EQ(c.draws ? RGB(0, 0, 255) : RGB(255, 255, 255), ::GetPixel(dc, 198, 1)) << c.type << " " << c.action;
        ::SelectObject(dc, previous);
    }
    // WM_INITMENUPOPUP is answered with S_OK even with no result pointer.
    EXPECT_EQ(S_OK, object_->HandleMenuMsg2(WM_INITMENUPOPUP, 0, 0, nullptr));
}

TEST_F(ShellObject, APathLongerThanTheClassicLimitReachesTheProgramWhole)
{
    ProgramRecorder recorder;
    ProgramHome home(recorder.Folder());
    // The path is 315 characters, over the 260 of MAX_PATH; with the registry home pointing at the
    // recorder's folder, command 1 starts the recorder, which must receive it whole and quoted.
    const std::wstring path = L"D:\\" + std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b') + L"\\photos.zip";
    ASSERT_EQ(S_OK, Initialize({path}));
    ASSERT_EQ(6, Query());
    EXPECT_EQ(S_OK, Invoke(MAKEINTRESOURCEA(1)));
    ProgramRecorder::Record record;
    ASSERT_TRUE(recorder.Wait(record));
    EXPECT_EQ(L"--open-archive \"" + path + L"\"", record.parameters);
}

// A command or a drop whose list file cannot be written is abandoned: nothing is started, and
// the file manager is told of no failure, which it would report in a box of its own.
TEST_F(ShellObject, ACommandOrDropWhoseListCannotBeWrittenStartsNothingAndIsNoFailure)
{
    ProgramRecorder recorder;
    ProgramHome home(recorder.Folder());
    ASSERT_EQ(S_OK, Initialize({L"D:\\in\\photos.zip"}));
    ASSERT_EQ(6, Query());
    ComPtr<IDropTarget> target = As<IDropTarget>(IID_IDropTarget);
    ComPtr<IPersistFile> file = As<IPersistFile>(IID_IPersistFile);
    auto files = MakeDropDataObject({L"D:\\new\\a.txt"});
    // The drop target is given the archive it was dropped onto, so the drop below has everything
    // it needs except a writable list file.
    ASSERT_EQ(S_OK, file->Load(L"D:\\a\\pack.zip", STGM_READ));
    DWORD effect = DROPEFFECT_MOVE;
    ASSERT_EQ(S_OK, target->DragEnter(files.Get(), 0, {0, 0}, &effect));

    // TMP is saved before it is pointed at a folder that does not exist; if it was unset the
    // buffer stays empty and the restore below passes null, removing the variable again.
    wchar_t previous[MAX_PATH] = L"";
    ::GetEnvironmentVariableW(L"TMP", previous, MAX_PATH);
    ::SetEnvironmentVariableW(L"TMP", L"C:\\no\\such\\folder");
    EXPECT_EQ(S_OK, Invoke(MAKEINTRESOURCEA(3)));
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, target->Drop(files.Get(), 0, {0, 0}, &effect));
    // Even the abandoned drop reports a copy effect, not the move that was offered.
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    ::SetEnvironmentVariableW(L"TMP", *previous ? previous : nullptr);

    // The first program started is the one of the next command.
    ASSERT_EQ(S_OK, Initialize({L"D:\\in\\photos.zip"}));
    ASSERT_EQ(6, Query());
    EXPECT_EQ(S_OK, Invoke(MAKEINTRESOURCEA(1)));
    ProgramRecorder::Record record;
    ASSERT_TRUE(recorder.Wait(record));
    EXPECT_EQ(L"--open-archive \"D:\\in\\photos.zip\"", record.parameters);
}

TEST_F(ShellObject, FilesDroppedOntoAnArchiveGoToTheProgramWithTheArchiveLast)
{
    ProgramRecorder recorder;
    ProgramHome home(recorder.Folder());
    ComPtr<IDropTarget> target = As<IDropTarget>(IID_IDropTarget);
    ComPtr<IPersistFile> file = As<IPersistFile>(IID_IPersistFile);
    DWORD effect = DROPEFFECT_MOVE;
    // An empty data object is refused and the effect set to none.
    EXPECT_EQ(E_INVALIDARG, target->DragEnter(MakeEmptyDataObject().Get(), 0, {0, 0}, &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);

    // Without the archive it was dropped onto, a drop starts nothing; that is no failure.
    auto files = MakeDropDataObject({L"D:\\new\\a.txt", L"D:\\new\\b.txt"});
    // The offered move is turned into a copy on entry, and again on the drop.
    ASSERT_EQ(S_OK, target->DragEnter(files.Get(), 0, {0, 0}, &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    effect = DROPEFFECT_MOVE;
    // No archive has been loaded yet, so this drop starts nothing and still reports S_OK.
    EXPECT_EQ(S_OK, target->Drop(files.Get(), 0, {0, 0}, &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);

    EXPECT_EQ(S_OK, file->Load(L"D:\\a\\pack.zip", STGM_READ));
    ASSERT_EQ(S_OK, target->DragEnter(files.Get(), 0, {0, 0}, &effect));
    EXPECT_EQ(S_OK, target->DragOver(0, {1, 1}, &effect));
    // After Load the drop starts the program hidden, with a list of three items: the two dropped
    // files and the archive last.
    EXPECT_EQ(S_OK, target->Drop(files.Get(), 0, {0, 0}, &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), effect);
    ProgramRecorder::Record record;
    ASSERT_TRUE(recorder.Wait(record));
    EXPECT_EQ(SW_HIDE, record.show);
    EXPECT_NE(std::string::npos, record.list.find("<count>3</count>"));
    // The search text fixes the list's layout too: the items are separated by CRLF and two tabs.
    EXPECT_NE(std::string::npos, record.list.find("<item>D:\\new\\b.txt</item>\r\n\t\t<item>D:\\a\\pack.zip</item>"));

    // Apart from Load, the IPersistFile methods tested here all answer E_NOTIMPL.
    for (HRESULT hr : {file->IsDirty(), file->Save(nullptr, FALSE), file->SaveCompleted(nullptr)})
        EXPECT_EQ(E_NOTIMPL, hr);
    CLSID clsid;
    EXPECT_EQ(E_NOTIMPL, file->GetClassID(&clsid));
}

TEST(ShellModule, CanUnloadOnlyWhenNoObjectLivesAndServesOnlyItsClass)
{
    ::OleInitialize(nullptr);
    shelltest::ShellLibrary library;
    {
        ComPtr<IContextMenu3> object = library.NewObject();
        ASSERT_TRUE(object);
        // While an object lives the module refuses to unload; once it is released at the end of
        // the block it agrees.
        EXPECT_EQ(S_FALSE, library.CanUnloadNow());
    }
    EXPECT_EQ(S_OK, library.CanUnloadNow());

    void* factory = reinterpret_cast<void*>(1);
    // IID_IPersist serves here as a class id the module does not serve; the out pointer must be
    // cleared.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, library.GetClassObject(IID_IPersist, IID_IClassFactory, &factory));
    EXPECT_EQ(nullptr, factory);

    ComPtr<IClassFactory> classFactory;
    ASSERT_EQ(S_OK, library.GetClassObject(ravoshell::CLSID_RavoShellExt, IID_IClassFactory,
                                           reinterpret_cast<void**>(classFactory.Put())));
    // The factory's own IUnknown serves as a non-null outer object, so creation is refused as
    // aggregation and the out pointer cleared.
    ComPtr<IUnknown> outer;
    classFactory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(outer.Put()));
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_NOAGGREGATION, classFactory->CreateInstance(outer.Get(), IID_IContextMenu, &object));
    EXPECT_EQ(nullptr, object);
    // A null out pointer is refused with E_POINTER before anything is made.
    EXPECT_EQ(E_POINTER, classFactory->CreateInstance(nullptr, IID_IContextMenu, nullptr));
    EXPECT_EQ(S_FALSE, library.CanUnloadNow());   // the factory held by this test
    // Both references to the factory are released before the module may unload.
    classFactory.Reset();
    outer.Reset();
    EXPECT_EQ(S_OK, library.CanUnloadNow());
    ::OleUninitialize();
}

} // namespace
