/*
 * Maps the tool-bar view setting and a common-controls major version to two resource ids: the
 * tool-bar resource and the bitmap of its disabled images. The two-argument form asks the loaded
 * library for its version first and treats a failed query as version 4.
 */
#include "ToolbarImages.h"

#include "framework/CommCtrlVersion.h"
#include "resource.h"

void GetToolbarBitmapIds(int view, unsigned commonControlsMajor, int& toolbarId, int& disabledId)
{
    // Major version 6 and above get the current images, and 5 or below get the older set. For
    // example, major 5 with view 2 yields IDR_TOOLBAR_SMALL_OLD and
    // IDB_TOOLBAR_SMALL_DISABLED_OLD.
    const bool current = commonControlsMajor >= 6;
    switch (view) {
    case 1:
        toolbarId = current ? IDR_TOOLBAR_LARGE : IDR_TOOLBAR_LARGE_OLD;
        disabledId = current ? IDB_TOOLBAR_LARGE_DISABLED : IDB_TOOLBAR_LARGE_DISABLED_OLD;
        break;
    case 2:
        toolbarId = current ? IDR_TOOLBAR_SMALL : IDR_TOOLBAR_SMALL_OLD;
        disabledId = current ? IDB_TOOLBAR_SMALL_DISABLED : IDB_TOOLBAR_SMALL_DISABLED_OLD;
        break;
    // View 0 (tool bar hidden), view 3 and any other value land here, so every call fills both
    // ids.
    default:
        toolbarId = current ? IDR_TOOLBAR_CLASSIC : IDR_TOOLBAR_CLASSIC_OLD;
        disabledId = current ? IDB_TOOLBAR_CLASSIC_DISABLED : IDB_TOOLBAR_CLASSIC_DISABLED_OLD;
        break;
    }
}

void GetToolbarBitmapIds(int view, int& toolbarId, int& disabledId)
{
    DWORD major = 0;
    DWORD minor = 0;
    // A library without a version query counts as an old one, and so does a failed query.
    if (!fw::GetCommCtrlVersion(major, minor)) major = 4;
    GetToolbarBitmapIds(view, major, toolbarId, disabledId);
}
