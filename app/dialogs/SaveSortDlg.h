// The question at shutdown whether the list's present sort order becomes the one the next start
// uses (template IDD_SAVE_SORT), with a check box to stop asking. Both answers are stored in the
// settings, without writing the settings file: the program writes it when it ends.
#pragma once

#include <memory>

class ISaveSortDlgHandler {
public:
    virtual void SetSaveSort(bool save) = 0;
    virtual void SetDontAskAgain(bool dontAsk) = 0;
    virtual ~ISaveSortDlgHandler() = default;
};

class SaveSortDlgImpl;

class SaveSortDlg : public ISaveSortDlgHandler {
public:
    SaveSortDlg();
    ~SaveSortDlg() override;
    SaveSortDlg(const SaveSortDlg&) = delete;
    SaveSortDlg& operator=(const SaveSortDlg&) = delete;

    // Runs the question over the active window; true (and the answer stored) after OK.
    bool Ask();

    void SetSaveSort(bool save) override;
    void SetDontAskAgain(bool dontAsk) override;

private:
    std::unique_ptr<SaveSortDlgImpl> impl_;
};

// The answer at shutdown: the remembered one when the user asked not to be asked again,
// otherwise the dialog's.
bool AskToSaveSortOrder();
