// The layout of the settings file: each section's members in file order, under their element
// names. Included only where the settings file is read and written.
#pragma once

#include "PropertySerialization.h"
#include "Settings.h"

// The member's identifier becomes its element name, so renaming a member renames its element in
// the file.
#define SETTINGS_MEMBER(name) ar & boost::serialization::make_nvp(#name, name)

namespace Settings {

// Each serialize lists members in file order; reading expects the same order, so inserting or
// moving a line changes what existing files must contain.
template <class Archive>
void General::serialize(Archive& ar, unsigned int) {
    SETTINGS_MEMBER(autocheckForUpdates);
    SETTINGS_MEMBER(longOperationsAudioAlert);
}

template <class Archive>
void View::serialize(Archive& ar, unsigned int) {
    // This order differs from the declaration order: splitterPos and isSaveSort come late.
    // overwriteWithoutAsking, skipExisting, askBeforeOverwrite and selectFilesMask are never
    // written.
    SETTINGS_MEMBER(leftPos);
    SETTINGS_MEMBER(topPos);
    SETTINGS_MEMBER(rightPos);
    SETTINGS_MEMBER(bottomPos);
    SETTINGS_MEMBER(uShowCmd);
    SETTINGS_MEMBER(uFlags);
    SETTINGS_MEMBER(toolbarView);
    SETTINGS_MEMBER(isToolbarTextShown);
    SETTINGS_MEMBER(isMainMenuShown);
    SETTINGS_MEMBER(isStatusBarShown);
    SETTINGS_MEMBER(styleView);
    SETTINGS_MEMBER(listViewMode);
    SETTINGS_MEMBER(orderArray);
    SETTINGS_MEMBER(columnsVisibility);
    SETTINGS_MEMBER(columnsSortOrders);
    SETTINGS_MEMBER(columnSizes);
    SETTINGS_MEMBER(simpleViewPathVisibility);
    SETTINGS_MEMBER(folderViewPathVisibility);
    SETTINGS_MEMBER(useDirFromRootNames);
    SETTINGS_MEMBER(sortedBy);
    SETTINGS_MEMBER(savedSort);
    SETTINGS_MEMBER(isSaveSort);
    SETTINGS_MEMBER(sortAscending);
    SETTINGS_MEMBER(showAlternateRows);
    SETTINGS_MEMBER(splitSizeIndex);
    SETTINGS_MEMBER(splitOtherSize);
    SETTINGS_MEMBER(splitSizeIn);
    SETTINGS_MEMBER(splitterPos);
    SETTINGS_MEMBER(showWatermark);
    SETTINGS_MEMBER(fullRowSelect);
}

template <class Archive>
void Folders::serialize(Archive& ar, unsigned int) {
    // All four folder members are written, including the three last-used folders.
    SETTINGS_MEMBER(temporaryFolder);
    SETTINGS_MEMBER(lastNewFolder);
    SETTINGS_MEMBER(lastOpenFolder);
    SETTINGS_MEMBER(lastAddFolder);
}

template <class Archive>
void Archiver::serialize(Archive& ar, unsigned int) {
    // password and extractingForView are left out, so they are never written or read.
    SETTINGS_MEMBER(encryption);
    SETTINGS_MEMBER(dllsFolder);
    SETTINGS_MEMBER(compressionMethod);
    SETTINGS_MEMBER(advSettings);
    SETTINGS_MEMBER(addMode);
}

template <class Archive>
void Viewer::serialize(Archive& ar, unsigned int) {
    SETTINGS_MEMBER(specProgs);
    SETTINGS_MEMBER(extStatic);
    SETTINGS_MEMBER(checkDefault);
}

template <class Archive>
void ShellIntegration::serialize(Archive& ar, unsigned int) {
    // The recorded associations are written, even though ResetToDefaults keeps them.
    SETTINGS_MEMBER(fileAssociations);
    SETTINGS_MEMBER(prevAssociations);
    SETTINGS_MEMBER(neverShowFileAssocDlg);
}

template <class Archive>
void AppState::serialize(Archive& ar, unsigned int) {
    // dialogOpen and extractWithRelativePaths are left out.
    SETTINGS_MEMBER(assocChangedHandled);
    SETTINGS_MEMBER(showSecurityWarning);
    SETTINGS_MEMBER(allowDangerousFiles);
    SETTINGS_MEMBER(lastDirs);
    SETTINGS_MEMBER(narrowAddDialog);
    SETTINGS_MEMBER(narrowAddDroppedDialog);
    // Each rectangle is written as its integer vector, which is empty when it was never stored.
    SETTINGS_MEMBER(posNewDlg);
    SETTINGS_MEMBER(posOpenDlg);
    SETTINGS_MEMBER(posAddDlg);
    SETTINGS_MEMBER(posSplitDlg);
    SETTINGS_MEMBER(posExtractDlg);
}

template <class Archive>
void Update::serialize(Archive& ar, unsigned int) {
    // guidClient is read after its constructor has generated one, so a stored value replaces the
    // new GUID.
    SETTINGS_MEMBER(dontShowUpdate);
    SETTINGS_MEMBER(lastUpdateVersion);
    SETTINGS_MEMBER(nextUpdateTime);
    SETTINGS_MEMBER(guidClient);
}

template <class Archive>
void DontShowAgain::serialize(Archive& ar, unsigned int) {
    // The section's only member.
    SETTINGS_MEMBER(dontShowSortAsking);
}

} // namespace Settings

#undef SETTINGS_MEMBER
