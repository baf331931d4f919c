// New volumes written beside an existing set take its place only once they are complete: a
// split over a set that is there is written under other names first, so that a split that
// fails or is cancelled leaves the old set as it was.
#pragma once

#include <string>

// A hidden folder of its own beside the target, for the new volumes; empty when none can be made.
std::wstring MakeVolumeStagingFolder(const std::wstring& targetFirstVolume);

// Puts the complete set that begins with newFirstVolume in the place of the set that begins
// with targetFirstVolume: the old volumes are moved aside, the new ones moved in under the
// final names, and only then are the old ones deleted, also those the new set has no
// counterpart for. Any failure puts the old set back and leaves the new volumes where they are.
bool ReplaceVolumeSet(const std::wstring& newFirstVolume, const std::wstring& targetFirstVolume);

// The folder and whatever is left in it.
void RemoveVolumeStagingFolder(const std::wstring& folder);
