// The nine settings sections. Members are read with Get and changed with Set; code never
// keeps a copy of a section. Members marked "run time" are never written to the settings file.
#pragma once

#include "Property.h"

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Settings {

class General {
public:
    General();
    bool IsDefault() const;
    void ResetToDefaults();
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    AutoSaveProperty<bool, 1> autocheckForUpdates;
    AutoSaveProperty<bool> longOperationsAudioAlert;
};

class View {
public:
    enum ToolbarView { Hidden = 0, ButtonSet1 = 1, ButtonSet2 = 2, ButtonSet3 = 3 };
    enum StyleView { FolderList = 0, TreeAndList = 1, FlatList = 2 };
    enum ListMode { Details = 0, Icons = 1, List = 2, SmallIcons = 3, Tiles = 4 };
    enum ColumnIndex { Name = 0, Type, Modified, Size, Ratio, Packed, Crc, Attributes, Path };
    enum SplitSizeIndex : int {};
    enum SplitSizeIn : int {};

    static const int ColumnCount = 9;
    static std::vector<ColumnIndex> DefaultOrder();
    static std::vector<bool> DefaultColumnsVisibility();
    static std::vector<bool> DefaultColumnsSortOrders();
    static std::map<ColumnIndex, unsigned int> DefaultColumnSizes();

    View();
    bool IsDefault() const;
    void ResetToDefaults();
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    // Normal rectangle of the main window's placement.
    Property<long, 45> leftPos;
    Property<long, 45> topPos;
    Property<long, 600> rightPos;
    Property<long, 450> bottomPos;
    Property<long> splitterPos;
    Property<bool, 1> isSaveSort;
    AutoSaveProperty<long, 1> uShowCmd;
    AutoSaveProperty<long> uFlags;
    AutoSaveProperty<ToolbarView> toolbarView;
    AutoSaveProperty<bool, 1> isToolbarTextShown;
    AutoSaveProperty<bool, 1> isMainMenuShown;
    AutoSaveProperty<bool, 1> isStatusBarShown;
    AutoSaveProperty<StyleView> styleView;
    AutoSaveProperty<ListMode> listViewMode;
    AutoSaveProperty<std::vector<ColumnIndex>> orderArray;
    AutoSaveProperty<std::vector<bool>> columnsVisibility;
    AutoSaveProperty<std::vector<bool>> columnsSortOrders;
    AutoSaveProperty<std::map<ColumnIndex, unsigned int>> columnSizes;
    AutoSaveProperty<ColumnIndex> sortedBy;
    AutoSaveProperty<ColumnIndex> savedSort;
    AutoSaveProperty<bool, 1> sortAscending;
    // Run time: how an extraction treats files that exist already.
    AutoSaveProperty<bool> overwriteWithoutAsking;
    AutoSaveProperty<bool> skipExisting;   // with overwriteWithoutAsking: only when the item is newer
    AutoSaveProperty<bool, 1> askBeforeOverwrite;
    AutoSaveProperty<bool, 1> useDirFromRootNames;
    AutoSaveProperty<bool, 1> simpleViewPathVisibility;
    AutoSaveProperty<bool> folderViewPathVisibility;
    AutoSaveProperty<std::wstring> selectFilesMask;   // run time
    AutoSaveProperty<bool> showAlternateRows;
    AutoSaveProperty<SplitSizeIndex> splitSizeIndex;
    AutoSaveProperty<std::wstring> splitOtherSize;
    AutoSaveProperty<SplitSizeIn> splitSizeIn;
    AutoSaveProperty<bool, 1> showWatermark;
    AutoSaveProperty<bool> fullRowSelect;
};

class Folders {
public:
    static std::wstring DefaultTemporaryFolder();

    Folders();
    bool IsDefault() const;
    void ResetToDefaults();
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    AutoSaveProperty<std::wstring> temporaryFolder;
    Property<std::wstring> lastNewFolder;
    Property<std::wstring> lastOpenFolder;
    Property<std::wstring> lastAddFolder;
};

class Archiver {
public:
    // 0 to 4, the entries of the add-files dialog's mode list (0 to 3) and one more:
    // 1 and 4 move the added files; 2, 3 and 4 replace only archive items older than the file.
    enum AddMode : int {};

    static std::wstring DefaultDllsFolder();

    Archiver();
    bool IsDefault() const;
    void ResetToDefaults();
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    Property<int> encryption;
    Property<std::wstring> dllsFolder;
    Property<std::wstring> password;   // run time: the password of the running program
    Property<AddMode> addMode;
    Property<unsigned long> advSettings;
    Property<std::map<std::wstring, std::pair<std::wstring, unsigned int>>> compressionMethod;
    Property<bool> extractingForView;   // run time
};

class Viewer {
public:
    Viewer();
    bool IsDefault() const;
    void ResetToDefaults();
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    AutoSaveProperty<std::vector<std::wstring>> specProgs;
    AutoSaveProperty<std::map<std::wstring, int>> extStatic;
    AutoSaveProperty<std::map<std::wstring, std::pair<int, std::wstring>>> checkDefault;
};

class ShellIntegration {
public:
    ShellIntegration();
    bool IsDefault() const;
    void ResetToDefaults();
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    AutoSaveProperty<std::vector<int>> fileAssociations;
    AutoSaveProperty<std::map<std::wstring, std::wstring>> prevAssociations;
    AutoSaveProperty<bool> neverShowFileAssocDlg;
};

class AppState {
public:
    AppState();
    bool IsDefault() const;
    void ResetToDefaults();
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    Property<bool> dialogOpen;   // run time
    Property<bool, 1> assocChangedHandled;
    Property<bool, 1> showSecurityWarning;
    Property<bool> allowDangerousFiles;
    Property<std::vector<std::wstring>> lastDirs;
    Property<bool> extractWithRelativePaths;   // run time
    Property<bool, 1> narrowAddDialog;
    Property<bool> narrowAddDroppedDialog;
    // Dialog rectangles: four integers, or empty when never stored.
    Property<std::vector<int>> posNewDlg;
    Property<std::vector<int>> posOpenDlg;
    Property<std::vector<int>> posAddDlg;
    Property<std::vector<int>> posSplitDlg;
    Property<std::vector<int>> posExtractDlg;
};

class Update {
public:
    Update();
    bool IsDefault() const;
    void ResetToDefaults();
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    Property<bool> dontShowUpdate;
    Property<std::wstring> lastUpdateVersion;
    Property<std::wstring> nextUpdateTime;   // seconds since 1970 as decimal text; "0" is always due
    Property<std::wstring> guidClient;
};

class DontShowAgain {
public:
    DontShowAgain();
    bool IsDefault() const;
    void ResetToDefaults();
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    Property<bool> dontShowSortAsking;
};

} // namespace Settings

std::vector<int> RectToVector(const RECT& rect);
// Entries that the vector lacks are taken as 0.
RECT VectorToRect(const std::vector<int>& values);
