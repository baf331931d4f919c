// What the user changed on the View page among the values the main window may show otherwise
// than the settings say: the sort (the settings keep the sort of the next start, the window the
// one the user clicked), the list mode (small icons has no row on the page), the tool bar and
// the status bar. The window takes these only when they were changed on the page; the page's
// other values it takes as they are saved.
#pragma once

struct ViewPageChanges {
    bool sort = false;
    bool listMode = false;
    bool toolbar = false;
    bool statusBar = false;

    // Every value, as after the settings went back to their defaults.
    static ViewPageChanges All()
    {
        ViewPageChanges all;
        all.sort = all.listMode = all.toolbar = all.statusBar = true;
        return all;
    }
};
