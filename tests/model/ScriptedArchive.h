// An Archive opened over a scripted engine whose listing the test gives.
#pragma once

#include <boost/make_shared.hpp>

#include "model/Archive.h"
#include "ModelTestSupport.h"
#include "RecordingCallback.h"

namespace modeltest {

struct ScriptedArchive {
    boost::shared_ptr<ScriptedEngine> engine;
    boost::shared_ptr<RecordingCallback> callback;
    boost::shared_ptr<Archive> archive;
};

inline ScriptedArchive OpenScripted(const std::vector<ArchItemProperties>& records,
                                    const std::wstring& path = L"C:\\archives\\test.zip")
{
    ScriptedArchive result;
    result.engine = boost::make_shared<ScriptedEngine>();
    result.engine->items = Records(records);
    result.callback = boost::make_shared<RecordingCallback>();
    result.archive.reset(new Archive(result.engine, path, result.callback, false));
    result.archive->Refresh();
    return result;
}

// The child of a folder with that name (and kind, when asked); null when there is none.
inline boost::shared_ptr<ArchiveItem> Child(const boost::shared_ptr<ArchiveFolder>& folder, const std::wstring& name,
                                            int folderWanted = -1)
{
    if (!folder) return nullptr;
    for (const auto& child : folder->GetChildren())
        if (child->GetName() == name && (folderWanted < 0 || child->IsFolder() == (folderWanted == 1))) return child;
    return nullptr;
}

inline boost::shared_ptr<ArchiveFolder> SubFolder(const boost::shared_ptr<ArchiveFolder>& folder,
                                                  const std::wstring& name)
{
    return boost::dynamic_pointer_cast<ArchiveFolder>(Child(folder, name, 1));
}

} // namespace modeltest
