// What the main frame calls with files dropped on the view, once the drop itself has returned.
#pragma once

#include <string>
#include <vector>

class IDropReactor {
public:
    IDropReactor() {}
    virtual void OnFilesDropped(const std::vector<std::wstring>& paths) = 0;
    virtual ~IDropReactor() {}
};
