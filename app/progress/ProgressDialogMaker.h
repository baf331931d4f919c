// How the operations get their progress dialog: the window, unless a test has installed its
// own maker. The window comes from the dialogs' library, which installs its maker when it is
// linked into a program; without it the operations run with a dialog that shows nothing.
#pragma once

#include "IProgressDlgImpl.h"
#include "IProgressLogic.h"

#include <memory>

using ProgressDialogMaker = std::unique_ptr<IProgressDlgImpl> (*)(IProgressLogic* logic);
std::unique_ptr<IProgressDlgImpl> MakeProgressDialog(IProgressLogic* logic);
// Returns the maker it replaced; null restores the window.
ProgressDialogMaker SetProgressDialogMaker(ProgressDialogMaker maker);

// A dialog that shows nothing: the stand-in while no window is installed.
std::unique_ptr<IProgressDlgImpl> MakeNoProgressDialog(IProgressLogic* logic);

// The window's maker, from the dialogs' library.
void SetWindowProgressDialogMaker(ProgressDialogMaker maker);
