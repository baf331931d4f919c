// The rules of the add-files dialog that need no window.
#pragma once

#include <boost/function.hpp>

#include <string>
#include <vector>

namespace addfiles {

// The paths the Open dialog wrote into its file buffer (size characters). With multi-select the
// first string is the folder and each further one, up to an empty one, a name in it; a first
// string alone is one full path. Without multi-select the first string alone.
std::vector<std::wstring> ParseSelectedFiles(const wchar_t* buffer, size_t size, bool multiSelect);

// The volume-size choice: -1 (no volumes) while splitting is off or nothing is chosen, the
// chosen preset's index, or presetCount + 1 for a size of the user's own (the box's text
// differs from the chosen entry's).
int VolumeSizeIndex(bool split, int selection, const std::wstring& selectedText, const std::wstring& boxText,
                    int presetCount);

// The number at the start of the box's text (0 for none); 0 while splitting is off.
double VolumeSizeNumber(bool split, const std::wstring& boxText);

// The mode button's caption for an add mode (0 to 3).
int AddModeButtonCaption(int addMode);

// Whether a typed name is a mask that the mode button and the subfolder box apply to.
bool OffersMaskOptions(const std::wstring& typedName, bool maskOptionsAllowed);

// Every path below folder (the folder itself first, its subfolders' contents with recurse)
// whose whole text matches the mask; the same walk as everywhere else.
void ForEachMaskMatch(const std::wstring& folder, const std::wstring& mask, bool recurse,
                      const boost::function<void(const std::wstring&)>& step);

} // namespace addfiles
