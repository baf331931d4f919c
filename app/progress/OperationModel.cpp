/*
 * Adapts an ArchiveModel to the IOperationModel calls the progress logics make; each call reaches
 * the model's current archive, and a null model makes every call do nothing or return an empty
 * value.
 */
#include "IOperationModel.h"

#include "model/ArchiveModel.h"

namespace {

class ArchiveModelFace : public IOperationModel {
public:
    explicit ArchiveModelFace(ArchiveModel* model) : model_(model) {}

    bool HasArchive() override { return model_ && model_->GetArchive(); }

    void RefreshArchive() override
    {
        if (!model_) return;
        if (boost::shared_ptr<Archive> archive = model_->GetArchive()) archive->RefreshAfterOperation();
    }

    void CloseArchive() override
    {
        if (model_) model_->CloseArchive();
    }

    void NotifyObservers() override
    {
        if (model_) model_->NotifyAll();
    }

    void MarkArchiveAsVolumeSet() override
    {
        if (!model_) return;
        if (boost::shared_ptr<Archive> archive = model_->GetArchive()) archive->MarkAsVolumeSet();
    }

    // A weak reference to the archive held now, so a logic can later see whether the model took
    // another archive without keeping this one alive; empty with no model or no archive.
    boost::weak_ptr<const void> GetArchiveIdentity() override
    {
        if (!model_) return boost::weak_ptr<const void>();
        return boost::weak_ptr<const void>(model_->GetArchive());
    }

    std::wstring GetArchivePath() override
    {
        if (!model_) return std::wstring();
        boost::shared_ptr<Archive> archive = model_->GetArchive();
        return archive ? archive->GetPath() : std::wstring();
    }

private:
    ArchiveModel* model_;
};

} // namespace

// The face keeps only the raw pointer and never deletes the model.
boost::shared_ptr<IOperationModel> MakeOperationModel(ArchiveModel* model)
{
    return boost::shared_ptr<IOperationModel>(new ArchiveModelFace(model));
}
