// Extraction that does not go through the model's open archive: several archives in one run,
// each to its own folder, or the items of one archive that a filter accepts. Each call opens
// its own engine object and waits for it, so it must run on a worker thread, never on the GUI
// thread (the callbacks need the GUI thread meanwhile).
#pragma once

#include "ArchItemProperties.h"
#include "IClientCallback.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

using ItemFilter = boost::function<bool(const ArchItemProperties&)>;

// destinations[i] belongs to archives[i]. Every archive of the list ends with one Finish on
// the extract callback, also one that cannot be opened or has nothing to extract, so that the
// batch's progress counts every archive and ends after the last.
void ExtractArchives(const std::vector<std::wstring>& destinations, const std::vector<std::wstring>& archives,
                     boost::shared_ptr<IClientCallback> openCallback,
                     boost::shared_ptr<IClientCallback> extractCallback, bool fullPaths);

// True when an extraction was started on a non-empty selection. Otherwise the extract
// callback hears Finish(false) (after an information box when nothing was selected).
bool SelectiveExtractArchives(const std::wstring& destination, const std::wstring& archive,
                              boost::shared_ptr<IClientCallback> openCallback,
                              boost::shared_ptr<IClientCallback> extractCallback, const ItemFilter& filter,
                              bool fullPaths);
