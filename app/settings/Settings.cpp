/*
 * Sets the defaults of the nine settings sections, tests for them and restores them, and converts
 * between RECT and a vector of four ints. In each section, the constructor's initial values,
 * IsDefault's comparisons and ResetToDefaults' assignments repeat the same numbers. A default
 * changed in one of them has to be changed in the other two. The three do not always cover the
 * same members: View::IsDefault skips the window rectangle that ResetToDefaults sets, and Update
 * resets only dontShowUpdate. Resets use AssignWithoutSaving for some members and Set for others.
 */
#include "Settings.h"

#include "PathUtils.h"

namespace Settings {

// ---- General

General::General() : autocheckForUpdates(true), longOperationsAudioAlert(false) {}

bool General::IsDefault() const {
    // Checks exactly the two members, against the constructor's values.
    return autocheckForUpdates.Get() && !longOperationsAudioAlert.Get();
}

void General::ResetToDefaults() {
    AssignWithoutSaving(autocheckForUpdates, true);
    AssignWithoutSaving(longOperationsAudioAlert, false);
}

// ---- View

std::vector<View::ColumnIndex> View::DefaultOrder() {
    std::vector<ColumnIndex> order;
    // Yields 0 to 8 in enum order, Name first and Path last.
    for (int i = 0; i < ColumnCount; ++i) order.push_back(static_cast<ColumnIndex>(i));
    return order;
}

std::vector<bool> View::DefaultColumnsVisibility() {
    // All nine start visible and three are hidden, which leaves six shown columns.
    std::vector<bool> visible(ColumnCount, true);
    visible[Modified] = false;
    visible[Attributes] = false;
    visible[Crc] = false;
    return visible;
}

std::vector<bool> View::DefaultColumnsSortOrders() {
    return std::vector<bool>(ColumnCount, true);
}

std::map<View::ColumnIndex, unsigned int> View::DefaultColumnSizes() {
    // Has all nine keys; IsDefault compares the whole map, so a changed width or a missing key is
    // not default.
    return {{Name, 200}, {Type, 80},  {Modified, 100}, {Size, 100}, {Ratio, 50},
            {Packed, 50}, {Crc, 50}, {Attributes, 100}, {Path, 80}};
}

// splitOtherSize is not listed, so it starts as an empty string, which IsDefault expects.
View::View()
    : leftPos(45), topPos(45), rightPos(600), bottomPos(450), splitterPos(0), isSaveSort(true),
      uShowCmd(1), uFlags(0), toolbarView(ButtonSet2), isToolbarTextShown(true), isMainMenuShown(true),
      isStatusBarShown(true), styleView(FolderList), listViewMode(Details), orderArray(DefaultOrder()),
      columnsVisibility(DefaultColumnsVisibility()), columnsSortOrders(DefaultColumnsSortOrders()),
      columnSizes(DefaultColumnSizes()), sortedBy(Name), savedSort(Name), sortAscending(true),
      overwriteWithoutAsking(false), skipExisting(false), askBeforeOverwrite(true), useDirFromRootNames(true),
      simpleViewPathVisibility(true), folderViewPathVisibility(false), showAlternateRows(false),
      splitSizeIndex(SplitSizeIndex(0)), splitSizeIn(SplitSizeIn(1)), showWatermark(true), fullRowSelect(false) {}

bool View::IsDefault() const {
    // The window rectangle, the column order and the run-time members are not looked at.
    return splitterPos.Get() == 0 && isSaveSort.Get() && uShowCmd.Get() == 1 && uFlags.Get() == 0 &&
           toolbarView.Get() == ButtonSet2 && isToolbarTextShown.Get() && isMainMenuShown.Get() &&
           isStatusBarShown.Get() && styleView.Get() == FolderList && listViewMode.Get() == Details &&
           columnsVisibility.Get() == DefaultColumnsVisibility() &&
           columnsSortOrders.Get() == DefaultColumnsSortOrders() && columnSizes.Get() == DefaultColumnSizes() &&
           sortedBy.Get() == Name && savedSort.Get() == Name && sortAscending.Get() && useDirFromRootNames.Get() &&
           simpleViewPathVisibility.Get() && !folderViewPathVisibility.Get() && !showAlternateRows.Get() &&
           splitSizeIndex.Get() == 0 && splitOtherSize.Get().empty() && splitSizeIn.Get() == 1 &&
           showWatermark.Get() && !fullRowSelect.Get();
}

// overwriteWithoutAsking, skipExisting, askBeforeOverwrite and selectFilesMask are neither reset
// here nor checked by IsDefault.
void View::ResetToDefaults() {
    // In file order; the auto-saving assignments write the file at their point.
    AssignWithoutSaving(leftPos, 45);
    AssignWithoutSaving(topPos, 45);
    AssignWithoutSaving(rightPos, 600);
    AssignWithoutSaving(bottomPos, 450);
    AssignWithoutSaving(uShowCmd, 1);
    AssignWithoutSaving(uFlags, 0);
    toolbarView.Set(ButtonSet2);
    AssignWithoutSaving(isToolbarTextShown, true);
    AssignWithoutSaving(isMainMenuShown, true);
    AssignWithoutSaving(isStatusBarShown, true);
    styleView.Set(FolderList);
    listViewMode.Set(Details);
    // The column order is reset here even though IsDefault does not test it.
    orderArray.Set(DefaultOrder());
    columnsVisibility.Set(DefaultColumnsVisibility());
    columnsSortOrders.Set(DefaultColumnsSortOrders());
    columnSizes.Set(DefaultColumnSizes());
    AssignWithoutSaving(simpleViewPathVisibility, true);
    AssignWithoutSaving(folderViewPathVisibility, false);
    AssignWithoutSaving(useDirFromRootNames, true);
    sortedBy.Set(Name);
    savedSort.Set(Name);
    AssignWithoutSaving(isSaveSort, true);
    AssignWithoutSaving(sortAscending, true);
    AssignWithoutSaving(showAlternateRows, false);
    splitSizeIndex.Set(SplitSizeIndex(0));
    splitOtherSize.Set(std::wstring());
    splitSizeIn.Set(SplitSizeIn(1));
    AssignWithoutSaving(splitterPos, 0);
    AssignWithoutSaving(showWatermark, true);
    AssignWithoutSaving(fullRowSelect, false);
}

// ---- Folders

std::wstring Folders::DefaultTemporaryFolder() {
    // Trims the trailing backslash with TrimTrailingChar, so "C:\Temp\" is kept as "C:\Temp".
    std::wstring folder = GetTempFolderPath();
    TrimTrailingChar(folder, L'\\');
    return folder;
}

Folders::Folders() : temporaryFolder(DefaultTemporaryFolder()) {}

bool Folders::IsDefault() const {
    // The default is computed again on every call, so a stored folder stops counting as default
    // once the system's temporary folder differs from it.
    return temporaryFolder.Get() == DefaultTemporaryFolder() && lastNewFolder.Get().empty() &&
           lastOpenFolder.Get().empty() && lastAddFolder.Get().empty();
}

void Folders::ResetToDefaults() {
    temporaryFolder.Set(DefaultTemporaryFolder());
    lastNewFolder.Set(std::wstring());
    lastOpenFolder.Set(std::wstring());
    lastAddFolder.Set(std::wstring());
}

// ---- Archiver

std::wstring Archiver::DefaultDllsFolder() {
    // Keeps the trailing slash; IsDefault compares exact strings, so the same folder stored
    // without the slash is not default.
    return GetModuleDirectory() + L"/Formats/";
}

Archiver::Archiver()
    : encryption(0), dllsFolder(DefaultDllsFolder()), addMode(AddMode(0)), advSettings(2), extractingForView(false) {}

bool Archiver::IsDefault() const {
    // password and extractingForView are not looked at.
    return encryption.Get() == 0 && dllsFolder.Get() == DefaultDllsFolder() && compressionMethod.Get().empty() &&
           advSettings.Get() == 2 && addMode.Get() == 0;
}

void Archiver::ResetToDefaults() {
    encryption.Set(0);
    dllsFolder.Set(DefaultDllsFolder());
    compressionMethod.Set({});
    advSettings.Set(2);
    addMode.Set(AddMode(0));
}

// ---- Viewer

Viewer::Viewer() = default;

bool Viewer::IsDefault() const {
    // Default means all three containers are empty.
    return specProgs.Get().empty() && extStatic.Get().empty() && checkDefault.Get().empty();
}

void Viewer::ResetToDefaults() {
    specProgs.Set({});
    extStatic.Set({});
    checkDefault.Set({});
}

// ---- ShellIntegration

ShellIntegration::ShellIntegration() : fileAssociations(std::vector<int>(1, 0)), neverShowFileAssocDlg(false) {}

bool ShellIntegration::IsDefault() const {
    // The associations are not looked at, in line with ResetToDefaults leaving them alone.
    return !neverShowFileAssocDlg.Get();
}

void ShellIntegration::ResetToDefaults() {
    // The recorded associations stay: they describe the registry, not a preference.
    AssignWithoutSaving(neverShowFileAssocDlg, false);
}

// ---- AppState

AppState::AppState()
    : dialogOpen(false), assocChangedHandled(true), showSecurityWarning(true), allowDangerousFiles(false),
      extractWithRelativePaths(false), narrowAddDialog(true), narrowAddDroppedDialog(false) {}

// dialogOpen, extractWithRelativePaths and the five dialog rectangles are neither checked here nor
// reset below.
bool AppState::IsDefault() const {
    return assocChangedHandled.Get() && showSecurityWarning.Get() && !allowDangerousFiles.Get() &&
           lastDirs.Get().empty() && narrowAddDialog.Get() && !narrowAddDroppedDialog.Get();
}

void AppState::ResetToDefaults() {
    assocChangedHandled.Set(true);
    showSecurityWarning.Set(true);
    allowDangerousFiles.Set(false);
    lastDirs.Set({});
    narrowAddDialog.Set(true);
    narrowAddDroppedDialog.Set(false);
}

// ---- Update

Update::Update() : dontShowUpdate(false), nextUpdateTime(L"0") {
    // guidClient is default-constructed empty, so every Update generates a new GUID string here;
    // reading the file then overwrites it with the stored one.
    if (guidClient.Get().empty()) guidClient.Set(NewGuidString());
}

bool Update::IsDefault() const {
    // The GUID, version and time members are not part of the check.
    return !dontShowUpdate.Get();
}

void Update::ResetToDefaults() {
    // lastUpdateVersion, nextUpdateTime and guidClient are kept.
    dontShowUpdate.Set(false);
}

// ---- DontShowAgain

DontShowAgain::DontShowAgain() : dontShowSortAsking(false) {}

bool DontShowAgain::IsDefault() const {
    return !dontShowSortAsking.Get();
}

void DontShowAgain::ResetToDefaults() {
    dontShowSortAsking.Set(false);
}

} // namespace Settings

// Uses the order left, top, right, bottom, which VectorToRect reads back.
std::vector<int> RectToVector(const RECT& rect) {
    return {static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
            static_cast<int>(rect.bottom)};
}

RECT VectorToRect(const std::vector<int>& values) {
    RECT rect = {0, 0, 0, 0};
    LONG* fields[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    // Entries past the fourth are ignored; {10, 20} gives left 10, top 20, right 0 and bottom 0.
    for (size_t i = 0; i < 4 && i < values.size(); ++i) *fields[i] = values[i];
    return rect;
}
