// One temporary folder, made by the constructor and deleted with everything in it when the
// object goes, unless it holds files that must survive (Keep).
#pragma once

#include <string>

class TempFolderHelper {
public:
    // Makes the folder with every missing parent; the path stays empty when that failed.
    explicit TempFolderHelper(const std::wstring& path);
    ~TempFolderHelper();
    TempFolderHelper(const TempFolderHelper&) = delete;
    TempFolderHelper& operator=(const TempFolderHelper&) = delete;

    const std::wstring& Path() const { return path_; }
    // The folder stays on disk when the object goes.
    void Keep() { keep_ = true; }

private:
    std::wstring path_;
    bool keep_ = false;
};
