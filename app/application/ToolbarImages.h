// Which images the command tool bar shows: the tool-bar resource (with its bitmap of enabled
// images) and the bitmap of disabled images, by the tool-bar view setting and by the version
// of the common-controls library.
#pragma once

// view: 1 large, 2 small, anything else classic.
void GetToolbarBitmapIds(int view, int& toolbarId, int& disabledId);
// The same for a given major version of the library (below 6: the older images).
void GetToolbarBitmapIds(int view, unsigned commonControlsMajor, int& toolbarId, int& disabledId);
