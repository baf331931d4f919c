/*
 * Meet only reads the tree of taken paths and respells the caller's components; Take adds the
 * missing nodes and marks the last one as an entry's.
 */
#include "AddedPaths.h"

AddedPaths::Meeting AddedPaths::Meet(std::vector<std::wstring>& components, bool isFolder) const
{
    Meeting meeting;
    const Node* node = &root_;
    std::wstring path;
    for (size_t i = 0; i < components.size(); ++i) {
        auto found = node->children.find(components[i]);
        if (found == node->children.end()) return meeting;
        node = found->second.get();
        // The map compares names as Windows does, so a match may be spelled differently; the
        // stored spelling replaces the caller's.
        components[i] = node->name;
        if (!path.empty()) path += L'\\';
        path += node->name;
        const bool nodeIsFolder = !node->named || node->entry.isFolder;
        const bool last = i + 1 == components.size();
        if (!last && nodeIsFolder) continue;
        // Example: with a\b taken as a file, meeting a\b\c clashes at a\b, and meeting a\b as a
        // folder clashes there too.
        if (!last || nodeIsFolder != isFolder) {
            meeting.outcome = Meeting::Clash;
            meeting.path = path;
            return meeting;
        }
        if (node->named) {
            meeting.outcome = Meeting::Taken;
            meeting.earlier = node->entry;
            meeting.path = path;
        }
    }
    return meeting;
}

void AddedPaths::Take(const std::vector<std::wstring>& components, const Entry& entry)
{
    Node* node = &root_;
    for (const std::wstring& component : components) {
        std::unique_ptr<Node>& child = node->children[component];
        if (!child) {
            child = std::make_unique<Node>();
            child->name = component;
        }
        node = child.get();
    }
    // With no components the root would be reached, and it is never marked.
    if (node == &root_) return;
    node->named = true;
    node->entry = entry;
}
