// The list of archive types on the shell integration page and in the start-up dialog.
#pragma once

class CheckListExchanger;

// Gives the list its rows, stores what the system has, and disables the list where the user
// may not change associations.
void FillFileTypeList(CheckListExchanger& list);
