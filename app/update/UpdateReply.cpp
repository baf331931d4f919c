// Reading the update server's reply document.
#include "UpdateService.h"

#include <tinyxml.h>

#include <windows.h>

#include <cstdlib>

namespace Updater {

namespace {

// The thread's ANSI code page, as the reply's text comes from the parser.
bool ToWide(const std::string& text, std::wstring& out)
{
    if (text.empty()) {
        out.clear();
        return true;
    }
    const int length = ::MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return false;
    out.assign(static_cast<size_t>(length), L'\0');
    return ::MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0], length) ==
           length;
}

bool ReadChild(const TiXmlElement& root, const char* name, std::wstring& out)
{
    std::string text;
    return CUpdateService::GetChildText(root, name, text) && ToWide(text, out);
}

} // namespace

bool CUpdateService::GetChildText(const TiXmlElement& root, const char* name, std::string& out)
{
    // The first node of that value: an element by its tag, a text or comment by its content.
    const TiXmlNode* node = root.FirstChild(name);
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    const TiXmlNode* first = element ? element->FirstChild() : nullptr;
    const TiXmlText* text = first ? first->ToText() : nullptr;
    if (!text) return false;
    out = text->Value();
    return true;
}

bool CUpdateService::ParseReply(const std::string& reply, UpdateInfo& out)
{
    TiXmlDocument document;
    // The parser's error state is not consulted: what can be read from the tree counts.
    document.Parse(reply.c_str());
    const TiXmlElement* root = document.FirstChildElement();
    if (!root) return false;

    std::wstring needUpdate, version;
    if (!ReadChild(*root, "NeedUpdate", needUpdate)) return false;
    out.needUpdate = std::wcstol(needUpdate.c_str(), nullptr, 10) != 0;
    if (!ReadChild(*root, "CurrentVersion", version)) return false;
    out.currentVersion = Version::Parse(version);
    if (!ReadChild(*root, "InstallUrl", out.installUrl)) return false;
    return ReadChild(*root, "WhatNewUrl", out.whatsNewUrl);
}

} // namespace Updater
