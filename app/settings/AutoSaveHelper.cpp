/*
 * Keeps the one AutoSaveHelper, created lazily, and routes automatic saves of the settings file
 * through it. Creation can race: every thread builds a candidate, a compare-exchange keeps the
 * first, and losers delete their own. Only the winner registers the exit-time deletion. A save
 * writes the file when enabled. Failures are reported once per run of failures, and the failing_
 * flag, cleared by NoteSaved, keeps that count under the report lock.
 */
#include "AutoSaveHelper.h"
#include "SettingManager.h"

#include <windows.h>

#include <cstdlib>
#include <stdexcept>

namespace {
AutoSaveHelper* volatile g_helper = nullptr;
}

IAutoSaveHelper* GetAutoSaveHelper() {
    return &GetAutoSaveHelperObject();
}

AutoSaveHelper& GetAutoSaveHelperObject() {
    if (AutoSaveHelper* existing = g_helper) return *existing;
    AutoSaveHelper* created = new AutoSaveHelper();
    void* previous = InterlockedCompareExchangePointer(reinterpret_cast<void* volatile*>(&g_helper), created, nullptr);
    if (previous) {
        delete created;
        return *static_cast<AutoSaveHelper*>(previous);
    }
    // Registered once, by the thread whose object was installed.
    std::atexit(&AutoSaveHelper::DestroyAtExit);
    return *created;
}

void AutoSaveHelper::DestroyAtExit() {
    delete static_cast<AutoSaveHelper*>(
        InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&g_helper), nullptr));
}

void AutoSaveHelper::Enable() {
    enabled_ = true;
}

bool AutoSaveHelper::IsEnabled() const {
    return enabled_;
}

void AutoSaveHelper::SetErrorHandler(const AutoSaveErrorHandler& handler) {
    std::lock_guard<std::mutex> lock(reportLock_);
    errorHandler_ = handler;
}

void AutoSaveHelper::OnPropertyChanged() {
    // Before Enable, changes only update memory.
    if (!enabled_) return;
    try {
        GetSettingManager()->Save();
        NoteSaved();
    } catch (const std::exception& error) {
        Report(error);
    } catch (...) {
        Report(std::runtime_error("the settings file could not be written"));
    }
}

bool AutoSaveHelper::TakeFailureReport() {
    std::lock_guard<std::mutex> lock(reportLock_);
    if (failing_) return false;
    failing_ = true;
    return true;
}

void AutoSaveHelper::NoteSaved() {
    std::lock_guard<std::mutex> lock(reportLock_);
    failing_ = false;
}

void AutoSaveHelper::Report(const std::exception& error) {
    if (!TakeFailureReport()) return;
    // The handler is copied under the lock and called outside it, so it may itself call
    // SetErrorHandler or TakeFailureReport without blocking on the non-recursive mutex.
    AutoSaveErrorHandler handler;
    {
        std::lock_guard<std::mutex> lock(reportLock_);
        handler = errorHandler_;
    }
    if (!handler) return;
    try {
        handler(error);
    } catch (...) {
        // A reporter that fails must not carry its failure into a window procedure either.
    }
}
