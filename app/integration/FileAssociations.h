// Which archive types open with the program. Two roads, chosen by the Windows version: from
// Vista on the shell's association object, per user, under the program's registered name; before
// it the class keys of the registry, where ".ext" names the program's ProgID.
//
// The previous owner of a type is remembered when the program takes it, and given back when the
// type is cleared: on the older road whatever the class key named, none when it named none; on
// the newer road only an application the association object knows. The settings value
// fileAssociations holds positions in the list of associable extensions. GUI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The text of string 135, and the program's ProgID: that name + ".file".
std::wstring GetApplicationName();
std::wstring GetAssociationProgId();

// Of the engine's extensions, those that may be offered, in the offer order.
std::vector<std::wstring> ChooseAssociableExtensions(const std::vector<std::wstring>& engineExtensions);
std::vector<std::wstring> GetAssociableExtensions();
bool IsExcludedExtension(const std::wstring& extension);
std::wstring ToDottedExtension(const std::wstring& extension);

// Makes sure the ProgID exists with the program's icon and its open command; false when it
// cannot be written. An extension that names a ProgID that is not there opens nothing.
bool EnsureAssociationProgId();

// The owner the system reports now; empty when none or when it cannot tell.
std::wstring QueryCurrentDefault(const std::wstring& dottedExtension);
bool IsExtensionAssociated(const std::wstring& extension);
bool AssociateExtension(const std::wstring& extension);
void RememberPreviousAssociation(const std::wstring& extension);
std::wstring GetPreviousAssociation(const std::wstring& extension);
void RestoreAssociation(const std::wstring& extension);
bool RestoreAllAssociations();

std::vector<int> GetAssociatedExtensionIndices();
bool AreFileAssociationsChanged();
// Stores the associations in force into fileAssociations; true when they differed from the
// stored ones (changed from outside since).
bool StoreFileAssociationState();
bool AreAllExtensionsAssociated();
// Brings the system in line with fileAssociations, when they differ. Returns the chosen
// extensions the system refused, in the order of the list.
std::vector<std::wstring> ApplyFileAssociations();
// Tells the user, in a box owned by the dialog, which chosen types could not be associated;
// nothing when there are none.
void ReportRefusedAssociations(const std::vector<std::wstring>& refused, HWND dialog);
