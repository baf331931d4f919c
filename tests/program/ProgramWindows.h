// Finding the program's controls among the child windows of its main window.
#pragma once

#include <windows.h>

#include <functional>

namespace programwindows {

// The first window below parent, at any depth, that matches.
HWND FindDescendant(HWND parent, const std::function<bool(HWND)>& matches);

// A list view has a header control of its own.
bool IsListView(HWND window);

// A tree view indents its levels; no other control of the window answers the question.
bool IsTreeView(HWND window);

} // namespace programwindows
