// Notifications that a parent sends back to the control that sent them ("reflected"), so that
// a control can handle its own notifications in its own window procedure. A reflected message
// is the original message plus kReflectedBase, with the original parameters.
#pragma once

#include <windows.h>

namespace fw {

const UINT kReflectedBase = WM_USER + 0x1C00;
const UINT kReflectedNotify = kReflectedBase + WM_NOTIFY;
const UINT kReflectedCommand = kReflectedBase + WM_COMMAND;

inline bool IsReflectedMessage(UINT msg) { return msg >= kReflectedBase && msg < kReflectedBase + WM_USER; }

} // namespace fw
