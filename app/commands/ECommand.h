// The numbered commands of the program. Menus, tool bars, accelerators, the views and the
// command line run every user-visible action by its number through the command table
// (ICommandDispatcher.h); the numbers are fixed.
#pragma once

namespace ECommand {

enum ECommand : unsigned {
    NewArchive = 0,
    OpenArchive = 1,
    CloseArchive = 2,
    SendByMail = 3,
    PrintArchive = 4,
    ShowArchiveProperties = 5,
    CreateArchiveShortcut = 6,
    Exit = 7,
    AddToArchive = 8,
    DeleteFromArchive = 9,
    ExtractFromArchive = 10,
    ExtractToTemp = 11,
    BatchExtract = 12,
    SelectiveExtract = 13,
    DropFiles = 14,
    OpenPaths = 15,
    ViewFile = 16,
    CopyToClipboard = 17,
    ViewCommand18 = 18,   // paste from the clipboard
    SelectAll = 19,
    DeselectAll = 20,
    InvertSelection = 21,
    SelectByMask = 22,
    MakeSfx = 23,
    EncryptArchive = 24,
    TestArchive = 25,
    ToolbarHidden = 26,
    ToolbarView1 = 27,
    ToolbarView2 = 28,
    ToggleToolbarText = 29,
    ToolbarView3 = 30,
    ToggleStatusBar = 31,
    ViewStyle2 = 32,
    ViewStyle0 = 33,
    CycleViewStyle = 34,
    ListModeDetails = 35,
    ListModeIcons = 36,
    ListModeList = 37,
    ListModeTiles = 38,
    SortByColumn0 = 39,
    SortByColumn1 = 40,
    SortByColumn2 = 41,
    SortByColumn3 = 42,
    SortByColumn4 = 43,
    SortByColumn5 = 44,
    SortByColumn6 = 45,
    SortByColumn7 = 46,
    SortByColumn8 = 47,
    ApplyViewSettings = 48,
    EditComment = 49,
    ShowConfiguration = 50,
    OpenURL289 = 51,
    CheckForUpdatesNow = 52,
    OpenURL136 = 53,
    ShowAbout = 54,
    ViewStyle1 = 55,
    ViewStyle0Alt = 56,
    UpdateTitle = 57,
    UpdateStatusBar = 58,
    RefreshView = 59,
    UpdateFromTemps = 60,
    SplitMerge = 61,
    ToggleViewOption1 = 62,   // alternate row colours
    ToggleViewOption2 = 63,   // watermark
    ToggleViewOption3 = 64,   // full-row selection
    ShowMainWindow = 65,
    GetItems = 66,
    SetPassword = 67,
};

// How many numbers there are: 0 to Count - 1.
const unsigned Count = 68;

} // namespace ECommand
