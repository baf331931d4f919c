// Builds the item tree from the engine's item list, one record at a time, in list order.
// A record's path is split at "\" and "/" (empty components dropped) and matched component
// by component, case-sensitively, against the folders already in the tree:
// - folders are merged: the first record through a name creates the folder (implicitly,
//   index -1, when the record lies deeper), later ones reuse it, and a record that names an
//   existing folder updates its time, index and folder path in place;
// - files are never merged: two records of one path give two files of one name;
// - a record without components updates the root.
// Folders are found through an index by (parent, name) built alongside, so that large
// folders cost no scan of their siblings. Files point into the records they come from, so
// the builder is given the list that holds them, which their places keep alive.
// A path deeper than kMaxFolderDepth folders (only a hostile archive has one: every walk of
// the tree recurses once per level, and every folder keeps its whole path) keeps its first
// kMaxFolderDepth folders; the rest becomes one name joined with "_".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "ArchItemProperties.h"
#include "ArchiveItem.h"
#include "IArchiveObject.h"

class TreeBuilder {
public:
    static const size_t kMaxFolderDepth = 1024;

    TreeBuilder(const boost::shared_ptr<ArchiveFolder>& root, const boost::shared_ptr<const ArchItemList>& records);
    // Finishes the tree when that was not done.
    ~TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    // The record at index of the list the builder was given.
    void Add(int32_t index);
    // Puts the children of every folder in their order; the tree is complete only then.
    void Finish();

private:
    struct Key {
        const ArchiveFolder* parent;
        std::wstring_view name;
        bool operator==(const Key& other) const { return parent == other.parent && name == other.name; }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            return std::hash<std::wstring_view>()(key.name) ^ (std::hash<const void*>()(key.parent) * 31);
        }
    };

    ArchiveFolder* FindFolder(const ArchiveFolder* parent, std::wstring_view name) const;
    boost::shared_ptr<ArchiveFolder> NewFolder(ArchiveFolder* parent, std::wstring_view name,
                                               const std::wstring& folderPath);
    void PlaceItem(ArchiveFolder* folder, size_t position, const ArchItemProperties& record, int32_t index);
    void CreateItem(ArchiveFolder* folder, std::wstring_view name, const ArchItemProperties& record, int32_t index);
    const ItemPlacePtr& FilePlace(ArchiveFolder* folder, const std::wstring& recordPath);

    boost::shared_ptr<ArchiveFolder> root_;
    boost::shared_ptr<const ArchItemList> records_;
    std::unordered_map<Key, ArchiveFolder*, KeyHash> folders_;
    std::vector<std::wstring_view> components_;
    std::wstring joinedTail_;   // the collapsed rest of a too deep path
    ItemPlacePtr lastFilePlace_;   // the files of one folder usually follow each other
    const ArchiveFolder* lastFileFolder_ = nullptr;
    bool finished_ = false;
};
