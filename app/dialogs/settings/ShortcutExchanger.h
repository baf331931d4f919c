// A check box of the General page that stands for one set of the program's shortcuts: checked
// when every shortcut of the set exists.
#pragma once

#include "integration/ProgramShortcuts.h"
#include "PageLogic.h"

#include <vector>

class ShortcutExchanger : public IExchangeLogic {
public:
    // removeFolder: the set lives in a folder of its own, made and removed with it. Only the
    // shortcuts whose target exists belong to the set.
    ShortcutExchanger(IPageLogic& page, int id, const std::vector<ShortcutInfo>& shortcuts, bool removeFolder);
    ShortcutExchanger(const ShortcutExchanger&) = delete;
    ShortcutExchanger& operator=(const ShortcutExchanger&) = delete;

    // Checked and missing: the set is written; cleared and present: it goes. Writes no setting.
    // A file or folder that cannot be made or removed is reported once, in a message box.
    void Exchange(bool save) override;
    bool AllShortcutsExist() const;

private:
    IPageLogic& page_;
    int id_;
    ShortcutSet set_;
};
