// The one switch through which auto-saving values ask for the settings file to be written.
#pragma once

#include <boost/function.hpp>

#include <atomic>
#include <exception>
#include <mutex>

class IAutoSaveHelper {
public:
    virtual void OnPropertyChanged() = 0;

protected:
    ~IAutoSaveHelper() = default;
};

// Receives a failed automatic save on the thread that changed the value, which may be a worker
// thread or an engine callback: the handler must not throw and should hand the text to the GUI
// thread. It is called for the first failure after a successful save (or after the start), not
// again for every further change while the file stays unwritable.
using AutoSaveErrorHandler = boost::function<void(const std::exception&)>;

class AutoSaveHelper final : public IAutoSaveHelper {
public:
    // Writes the settings file on the calling thread when enabled. Never throws.
    void OnPropertyChanged() override;

    void Enable();
    bool IsEnabled() const;
    void SetErrorHandler(const AutoSaveErrorHandler& handler);

    // One report stands for a run of failed saves, automatic or not: true for the first
    // failure after a successful save (or after the start), which the caller then reports.
    bool TakeFailureReport();
    // A save succeeded: the next failure is reported again.
    void NoteSaved();

private:
    friend AutoSaveHelper& GetAutoSaveHelperObject();
    AutoSaveHelper() = default;
    ~AutoSaveHelper() = default;
    static void DestroyAtExit();
    void Report(const std::exception& error);

    std::atomic<bool> enabled_{false};
    std::mutex reportLock_;
    AutoSaveErrorHandler errorHandler_;
    bool failing_ = false;
};

IAutoSaveHelper* GetAutoSaveHelper();
// The same singleton with its configuration operations.
AutoSaveHelper& GetAutoSaveHelperObject();
