// The engine alone, as the reference of the model's and the view's figures: a fresh object
// opens the archive and lists it.
#pragma once

#include <algorithm>
#include <vector>

#include "QuietCallback.h"
#include "Tarnel.h"
#include "Timing.h"

// Milliseconds, or a negative value when the engine fails; items gets the number listed.
inline double TimeEngineListing(const wchar_t* path, const boost::shared_ptr<QuietCallback>& callback, size_t& items)
{
    boost::shared_ptr<IArchiveObject> engine = CreateArchiveObject();
    const double start = Now();
    if (!engine->Open(path, callback)) return -1;
    boost::shared_ptr<const ArchItemList> list;
    if (!engine->GetItems(list) || !list) return -1;
    const double elapsed = MillisecondsSince(start);
    items = list->size();
    return elapsed;
}

// The median of `runs` timed listings; negative when one fails.
inline double MedianEngineListing(const wchar_t* path, const boost::shared_ptr<QuietCallback>& callback, size_t& items,
                                  int runs)
{
    std::vector<double> listings;
    for (int run = 0; run < runs; ++run) {
        const double elapsed = TimeEngineListing(path, callback, items);
        if (elapsed < 0) return -1;
        listings.push_back(elapsed);
    }
    std::sort(listings.begin(), listings.end());
    return listings[listings.size() / 2];
}

inline const wchar_t* Verdict(bool met) { return met ? L"met" : L"MISSED"; }
