// Telling the user that the settings file could not be written. The program goes on with the
// values it holds; they reach the file with the next save that succeeds. One report stands for
// a run of failures: after it nothing more is shown until a save has succeeded again.
#pragma once

#include <exception>
#include <string>

// Start of the run: reads the settings file through the setting manager. When the file has to
// be written again and cannot be, the failure is reported on the calling thread and the run
// goes on with what was read (or the defaults). False after such a failure.
bool LoadSettingsAtStart(const std::wstring& path);
// End of the run: writes the settings file, reporting a failure on the calling thread. False
// after a failure.
bool SaveSettingsAtEnd();

// From now on a failed automatic save is reported on the GUI thread, queued behind its other
// work: the thread that changed the value (a worker, an engine callback, a window procedure)
// neither waits for the box nor sees the failure. Call on the GUI thread.
void ReportAutoSaveFailures();
// Stops reporting automatic saves; a report still queued is dropped. Call on the GUI thread.
void StopReportingAutoSaveFailures();

// The report itself, on the calling thread.
void ShowSettingsSaveFailure(const std::exception& error);
