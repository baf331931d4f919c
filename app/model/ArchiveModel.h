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
#include "Observers.h"

class ArchiveModel {
public:
    ArchiveModel();
    ArchiveModel(const ArchiveModel&) = delete;
    ArchiveModel& operator=(const ArchiveModel&) = delete;

    // Empty when no archive is open.
    boost::shared_ptr<Archive> GetArchive() const;
    // Opens the file as the new open archive; empty when the engine refuses it (the previous
    // archive stays open and nobody is told). Synchronously, the tree is loaded and the
    // observers are told; asynchronously, the open operation's end does both.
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

    ActiveObserverList observers_;
    boost::shared_ptr<Archive> archive_;   // read and written only through the atomic helpers
};

// Copies the engine's writable format whose extensions hold the path's last extension
// into out; leaves out untouched when none does (callers test out.name.empty()).
void FindCompressorForPath(const std::wstring& path, CompressorInfo& out);
