// One message handed to the user's mail program through Simple MAPI: the library is loaded by
// name for the send and freed afterwards; one logon, the compose window of the mail program
// with the attachments and nothing else filled in, one logoff.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class MapiMailer {
public:
    enum Result {
        HandedOver,     // the mail program had the message (whatever the user did with it)
        LogonRefused,   // no profile, or the user cancelled the logon: nothing to say
        NoMailLibrary,  // the library is missing or lacks a function of the three
        PathNotNamed,   // an attachment's path cannot be passed to a library without wide names
    };

    // Loads the library (by name, as the system finds it: the program's folder first).
    explicit MapiMailer(const std::vector<std::wstring>& attachments, const wchar_t* library = L"Mapi32.dll");
    ~MapiMailer();
    MapiMailer(const MapiMailer&) = delete;
    MapiMailer& operator=(const MapiMailer&) = delete;

    // Libraries with MAPISendMailW get the paths as they are; others get them in the ANSI code
    // page, through the short path when the long one has characters outside it.
    Result Send();

private:
    std::vector<std::wstring> attachments_;
    HMODULE module_;
};
