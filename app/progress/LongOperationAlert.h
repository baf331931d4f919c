// What an operation of more than 15 seconds uses to tell the user it ended: a clock and a
// beep with a flashing main window. Tests install their own to control time and count signals.
#pragma once

#include <windows.h>

class ILongOperationAlert {
public:
    virtual ~ILongOperationAlert() = default;
    // Milliseconds from a fixed point; wraps like GetTickCount.
    virtual DWORD Now() = 0;
    virtual void Signal(HWND mainWindow) = 0;
};

// The alert in use: the system's clock, beep and flash unless a replacement is installed.
ILongOperationAlert& GetLongOperationAlert();
// Installs a replacement (null: the system's); returns the previous one (null for the system's).
ILongOperationAlert* SetLongOperationAlert(ILongOperationAlert* alert);
