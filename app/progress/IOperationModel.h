// What an operation's logic does with the archive model when the operation ends.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

class ArchiveModel;

class IOperationModel {
public:
    virtual ~IOperationModel() = default;
    virtual bool HasArchive() = 0;
    // Reloads the open archive from the engine, when one is open.
    virtual void RefreshArchive() = 0;
    // Drops the open archive; the model tells its observers itself.
    virtual void CloseArchive() = 0;
    virtual void NotifyObservers() = 0;
    // The open archive was written as numbered volumes.
    virtual void MarkArchiveAsVolumeSet() = 0;
    // The open archive's full path; empty without one.
    virtual std::wstring GetArchivePath() = 0;
    // The open archive object, only to tell whether an operation replaced it; empty without
    // one. It does not keep the archive; once the archive is gone it still differs from every
    // later one (an address alone may be taken again).
    virtual boost::weak_ptr<const void> GetArchiveIdentity() = 0;
};

// Whether two identities name the same archive, or both none.
inline bool IsSameArchive(const boost::weak_ptr<const void>& a, const boost::weak_ptr<const void>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

// Whether the model holds an archive now, and another one than the one it held before (whose
// identity an operation took when it was made): the archive the operation itself made or opened.
inline bool HoldsAnotherArchive(IOperationModel& model, const boost::weak_ptr<const void>& before)
{
    const boost::weak_ptr<const void> now = model.GetArchiveIdentity();
    return !IsSameArchive(now, boost::weak_ptr<const void>()) && !IsSameArchive(now, before);
}

// The model's face for the logics; a null model gives a face that does nothing.
boost::shared_ptr<IOperationModel> MakeOperationModel(ArchiveModel* model);
