// Some systems (Wine among them) extend a subtree watch to a subfolder only when that
// subfolder is opened; subfolders made later are added as they appear. Opening each existing
// subfolder once, after the watch's first read is out, makes changes inside them reported too.
// Elsewhere it costs one open per subfolder.
#pragma once

#include <string>

// Opens and closes every subfolder below folder, at any depth; linked folders are not entered.
void AnnounceSubfolders(const std::wstring& folder);
