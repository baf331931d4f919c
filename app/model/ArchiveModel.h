// The application's one holder of the open archive. Whoever changes the open archive goes
// through the model, and the model tells its observers (on the GUI thread, later).
// The open-archive pointer may be replaced on a worker thread (a new archive made after a
// folder scan) while the GUI thread reads it: it is exchanged and read atomically.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "Archive.h"
#include "CompressorInfo.h"
#include "foundation/Observers.h"
#include "HeldFinishCallback.h"

class ArchiveModel {
public:
    ArchiveModel();
    // Lets the open archive go only after the model stopped holding it: what goes with the
    // archive (an operation's logic ending) may still ask the model for its archive.
    ~ArchiveModel();
    ArchiveModel(const ArchiveModel&) = delete;
    ArchiveModel& operator=(const ArchiveModel&) = delete;

    // Empty when no archive is open.
    boost::shared_ptr<Archive> GetArchive() const;
    // Opens the file as the new open archive. Synchronously: empty when the engine refuses it;
    // otherwise the tree is loaded (on the archive's worker), the archive becomes the open one
    // and the observers are told. Asynchronously: the archive object at once; the open and
    // the tree follow on the archive's worker, and the GUI thread's queue then makes it the
    // open one and tells the observers. Either way a refused open leaves the open archive as
    // it was, and the callback hears the end (Finish) only after the model took the archive.
    // The model lives on the GUI thread.
    boost::shared_ptr<Archive> OpenArchive(const std::wstring& path, boost::shared_ptr<IClientCallback> callback,
                                           bool async);
    void CloseArchive();
    // A new archive from (path on disk, path inside the archive) pairs, made the open one.
    boost::shared_ptr<Archive> CreateArchive(const std::wstring& path,
                                             std::vector<std::pair<std::wstring, std::wstring>> files,
                                             const CompressorProperties& settings,
                                             boost::shared_ptr<IClientCallback> callback);
    // A shortcut to the open archive on the desktop; COM must be initialised.
    bool CreateShortcut();

    // Registers an observer once; false when it was registered already.
    bool AddObserver(const boost::shared_ptr<IObserver>& observer) { return observers_.Add(observer); }
    // Queues IObserver::Update of every observer to the GUI thread.
    void NotifyAll() { observers_.NotifyAll(); }
    ActiveObserverList& GetObservers() { return observers_; }

private:
    // Returns the archive that was open before.
    boost::shared_ptr<Archive> Exchange(const boost::shared_ptr<Archive>& archive);
    // The asynchronous open's second half: the listing loaded on the archive's worker, then
    // Install on the GUI thread; the kept end is released after either.
    void LoadAndInstall(const boost::shared_ptr<Archive>& archive, const boost::shared_ptr<HeldFinishCallback>& held);
    // GUI thread: the archive takes its listing and becomes the open one; observers are told.
    void Install(const boost::shared_ptr<Archive>& archive, const boost::shared_ptr<ArchiveListing>& listing);

    ActiveObserverList observers_;
    boost::shared_ptr<int> alive_;         // jobs queued for the GUI thread hold it weakly
    boost::shared_ptr<Archive> archive_;   // read and written only through the atomic helpers
};

// Copies the engine's writable format whose extensions hold the path's last extension
// into out; leaves out untouched when none does (callers test out.name.empty()).
void FindCompressorForPath(const std::wstring& path, CompressorInfo& out);
