/*
 * Fills a listing from the engine's format name and flags, then, if the engine returns an item
 * list, adds every index to a TreeBuilder under a fresh root folder.
 */
#include "ArchiveListing.h"

#include <boost/make_shared.hpp>

#include "TreeBuilder.h"

boost::shared_ptr<ArchiveListing> LoadArchiveListing(IArchiveObject& engine)
{
    auto listing = boost::make_shared<ArchiveListing>();
    boost::shared_ptr<std::wstring> name;
    engine.GetFormatName(name);
    if (name) listing->formatName = *name;
    listing->canUpdate = engine.CanUpdate();
    listing->nested = engine.IsNested();

    boost::shared_ptr<const ArchItemList> items;
    engine.GetItems(items);
    // Without items the listing keeps a null root but still carries the name and flags.
    if (!items) return listing;
    auto root = boost::make_shared<ArchiveFolder>(L"\\");
    TreeBuilder builder(root, items);
    const int32_t count = static_cast<int32_t>(items->size());
    for (int32_t index = 0; index < count; ++index) builder.Add(index);
    builder.Finish();
    listing->root = root;
    return listing;
}
