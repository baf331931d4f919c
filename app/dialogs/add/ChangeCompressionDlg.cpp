#include "ChangeCompressionDlg.h"

#include "ChangeCompressionDlgImpl.h"
#include "foundation/MainWindowProvider.h"
#include "settings/SettingManager.h"

ChangeCompressionDlg::ChangeCompressionDlg(const CompressorInfo& compressor)
    : dialog_(new ChangeCompressionDlgImpl(compressor)), formatName_(compressor.name)
{
    const auto remembered = GetSettingManager()->GetArchiver().compressionMethod.Get();
    auto choice = remembered.find(formatName_);
    if (choice != remembered.end()) {
        dialog_->SetMethodName(choice->second.first);
        dialog_->SetLevelIndex(choice->second.second);
    }
}

ChangeCompressionDlg::~ChangeCompressionDlg() = default;

void ChangeCompressionDlg::Run()
{
    // A dialog that cannot be started counts as cancelled.
    if (dialog_->DoModal(DialogOwner(), 0) != IDOK) return;
    auto& setting = GetSettingManager()->GetArchiver().compressionMethod;
    auto remembered = setting.Get();
    remembered[formatName_] = std::make_pair(dialog_->GetMethodName(), GetLevelIndex());
    setting.Set(remembered);
}

unsigned ChangeCompressionDlg::GetLevelIndex() const
{
    return static_cast<unsigned>(dialog_->GetLevelIndex());
}

std::wstring ChangeCompressionDlg::GetMethodName() const
{
    return dialog_->GetMethodName();
}

std::wstring ChangeCompressionDlg::GetDescription() const
{
    return dialog_->GetMethodName() + L", " + dialog_->GetLevelName();
}

namespace {

std::unique_ptr<ICompressionChoice> MakeDialog(const CompressorInfo& compressor)
{
    return std::unique_ptr<ICompressionChoice>(new ChangeCompressionDlg(compressor));
}

// Installs the dialog as the add logic's compression choice before the program's main runs.
struct Installation {
    Installation() { SetCompressionChoiceMaker(&MakeDialog); }
};

const Installation g_installation;

} // namespace

// Named to the linker by this library's users, so that this file and its installation are
// linked into every program that links the add dialogs.
extern "C" void RavoCompressionDialogLinked() {}
