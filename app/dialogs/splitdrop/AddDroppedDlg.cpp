/*
 * Runs the dropped-files dialog from the controller's side. The constructor builds the window
 * through the factory and builds an AddDlgLogic over it. Init proposes a target and runs the modal
 * loop. During that loop the window calls Validate and then OnAdd when the user presses Add.
 * Validate refuses a target whose type is not accepted before any folder is made. OnAdd plans
 * where the paths go, fills choice_ and sets chosen_, which Init returns once the loop ends. The
 * fold state is read from the app state on construction and written back on destruction.
 */
#include "AddDroppedDlg.h"

#include "AddDroppedDlgImpl.h"
#include "addfiles/AddDlgLogic.h"
#include "DroppedFilesTarget.h"
#include "foundation/folder_prep/FolderPreparation.h"
#include "foundation/MessageBoxes.h"
#include "model/ArchiveModel.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

// Inserted as the last argument of the operation-not-allowed text when the target's volumes
// already exist.
const wchar_t kVolumeSetWord[] = L"splited";

// Empty when there is no model or no archive is open; every caller takes an empty result as no
// archive open.
std::wstring OpenArchivePath(ArchiveModel* model)
{
    boost::shared_ptr<Archive> archive = model ? model->GetArchive() : boost::shared_ptr<Archive>();
    return archive ? archive->GetPath() : std::wstring();
}

} // namespace

AddDroppedDlg::AddDroppedDlg(const std::vector<std::wstring>& paths, ArchiveModel* model)
    : AddDroppedDlg(paths, model, [](IAddDroppedDlgHandler& handler) {
          return boost::shared_ptr<IAddDroppedDlgImpl>(boost::make_shared<AddDroppedDlgImpl>(handler));
      })
{
}

// The window is made before the logic, because the logic is built over it. The factory receives
// this object as the handler, so the window's events come back here.
AddDroppedDlg::AddDroppedDlg(const std::vector<std::wstring>& paths, ArchiveModel* model, const ImplFactory& makeImpl)
    : model_(model), expanded_(GetSettingManager()->GetAppState().narrowAddDroppedDialog.Get()), paths_(paths)
{
    impl_ = makeImpl(*this);
    logic_ = boost::make_shared<AddDlgLogic>(impl_);
}

AddDroppedDlg::~AddDroppedDlg()
{
    // Keeps the fold state the user left, so the next dialog opens the same way.
    GetSettingManager()->GetAppState().narrowAddDroppedDialog.Set(expanded_);
}

bool AddDroppedDlg::Init(const std::wstring& targetPath)
{
    chosen_ = false;
    impl_->SetLayout(expanded_);
    impl_->SetFileCountText(paths_.size());
    // With no target given, the open archive is proposed, or else a .zip named after the dropped
    // paths. Forward slashes become backslashes in either case.
    std::wstring proposal = targetPath.empty() ? ProposeDroppedArchivePath(paths_, OpenArchivePath(model_)) : targetPath;
    std::replace(proposal.begin(), proposal.end(), L'/', L'\\');
    impl_->SetArchivePath(proposal);
    CompressorInfo format;
    FindCompressorForPath(proposal, format);
    // Volumes only for a new archive: none while an archive is open.
    logic_->Init(format, OpenArchivePath(model_).empty());
    // Blocks until the window closes. OnAdd sets chosen_ inside this loop, so the return value
    // tells whether Add went through.
    logic_->DoModal();
    return chosen_;
}

bool AddDroppedDlg::Validate()
{
    const std::wstring target = impl_->GetArchivePath();
    boost::shared_ptr<std::vector<CompressorInfo>> formats = GetAvailableCompressors();
    const DroppedTargetRefusal refusal =
        CheckDroppedTargetType(target, paths_.size(), formats ? *formats : std::vector<CompressorInfo>());
    if (refusal.textId != 0) {
        MessageFormat text(static_cast<unsigned>(refusal.textId));
        // Only the refusal for a target without an extension has no extension to put into its
        // text.
        if (refusal.textId != IDS_PATH_NOT_USABLE) text % refusal.extension;
        ShowRefusal(text);
        return false;
    }
    // The type is checked first, so that no folder is made for a name that is refused.
    return PrepareTargetFolder(target, impl_->GetWindow());
}

void AddDroppedDlg::ShowRefusal(const MessageFormat& text)
{
    ShowInformation(text, MessageFormat(IDS_PROGRAM_NAME), MB_OK, impl_->GetWindow(), true);
}

void AddDroppedDlg::OnTargetEdited(const std::wstring& target)
{
    // A name no format takes changes nothing.
    CompressorInfo format;
    FindCompressorForPath(target, format);
    if (!format.name.empty()) logic_->FollowFormat(format);
}

void AddDroppedDlg::OnAdd()
{
    // The options follow the name as it stands, however it came into the field.
    const std::wstring target = impl_->GetArchivePath();
    OnTargetEdited(target);
    // The dropped paths become the items; a password is asked for here when encrypting.
    if (!logic_->Apply()) return;
    const CompressorProperties properties = logic_->GetCompressorProperties();
    // Any nonzero volume size plans volumes. The target is then checked through its first volume
    // file.
    const DroppedAddPlan plan = PlanDroppedAdd(target, properties.volumeSize != 0, OpenArchivePath(model_));
    if (plan.action == DroppedAddAction::RefuseExistingVolumes) {
        ShowInformation(MessageFormat(IDS_OPERATION_NOT_ALLOWED) % IDS_REASON_CANNOT_ADD % kVolumeSetWord,
                        MessageFormat(IDS_OPERATION_NOT_ALLOWED_CAPTION) % IDS_REASON_CANNOT_ADD_TITLE, MB_OK,
                        impl_->GetWindow());
        return;
    }
    choice_.plan = plan;
    choice_.targetPath = target;
    choice_.files = logic_->GetFiles();
    choice_.properties = properties;
    // Read from the archiver settings right after Apply, before anything opens the target.
    choice_.password = properties.encrypt ? GetSettingManager()->GetArchiver().password.Get() : std::wstring();
    chosen_ = true;
}

void AddDroppedDlg::OnChangeCompression()
{
    logic_->ChangeCompression();
}

// Reached after Browse: the options restart for the chosen archive's format. Volumes are allowed
// only when that file does not exist yet.
void AddDroppedDlg::SetCompressor(const CompressorInfo& format, bool splitAllowed)
{
    logic_->Init(format, splitAllowed);
}

void AddDroppedDlg::ToggleLayout()
{
    // The window re-lays itself out from this value, and the destructor stores it.
    expanded_ = !expanded_;
    impl_->SetLayout(expanded_);
}
