// The owner of all settings of the program and of the settings file.
#pragma once

#include "Settings.h"

#include <mutex>
#include <string>

class ISettingManager {
public:
    // Reads the file into the sections. A missing, unreadable or damaged file is rewritten from
    // the current values; a failure of that rewrite leaves as boost::archive::archive_exception.
    virtual void Load(const std::wstring& path) = 0;
    // Writes every section to the stored path, replacing the whole file at once; a failure
    // leaves as boost::archive::archive_exception and keeps the previous file.
    virtual void Save() = 0;
    virtual Settings::General& GetGeneral() = 0;
    virtual Settings::View& GetView() = 0;
    virtual Settings::Folders& GetFolders() = 0;
    virtual Settings::Archiver& GetArchiver() = 0;
    virtual Settings::Viewer& GetViewer() = 0;
    virtual Settings::ShellIntegration& GetShellIntegration() = 0;
    virtual Settings::AppState& GetAppState() = 0;
    virtual Settings::Update& GetUpdate() = 0;
    virtual Settings::DontShowAgain& GetDontShowAgain() = 0;
    virtual bool IsDefault() = 0;
    virtual void ResetToDefaults() = 0;
    virtual ~ISettingManager() = default;
};

// The process-wide manager, created on the first call.
ISettingManager* GetSettingManager();

// The folder of the settings file that the process-wide manager reads and writes, without a
// trailing separator; empty before Load has given it a path.
std::wstring GetSettingsFileFolder();

class SettingManager : public ISettingManager {
public:
    SettingManager();

    void Load(const std::wstring& path) override;
    void Save() override;
    Settings::General& GetGeneral() override { return general_; }
    Settings::View& GetView() override { return view_; }
    Settings::Folders& GetFolders() override { return folders_; }
    Settings::Archiver& GetArchiver() override { return archiver_; }
    Settings::Viewer& GetViewer() override { return viewer_; }
    Settings::ShellIntegration& GetShellIntegration() override { return shellIntegration_; }
    Settings::AppState& GetAppState() override { return appState_; }
    Settings::Update& GetUpdate() override { return update_; }
    Settings::DontShowAgain& GetDontShowAgain() override { return dontShowAgain_; }
    bool IsDefault() override;
    void ResetToDefaults() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    // The path given to Load; empty before.
    std::wstring GetPath();

private:
    // Parses the file's text into the sections; false when the text is not a whole settings archive.
    bool ReadFrom(const std::wstring& text);

    std::mutex pathLock_;
    std::wstring path_;
    Settings::General general_;
    Settings::View view_;
    Settings::Folders folders_;
    Settings::Archiver archiver_;
    Settings::Viewer viewer_;
    Settings::ShellIntegration shellIntegration_;
    Settings::AppState appState_;
    Settings::Update update_;
    Settings::DontShowAgain dontShowAgain_;
};
