/*
 * Writes a list of paths as the XML text of a boost serialization archive: a fixed header, the
 * count, then one item per path. ListDocument builds the text with a chosen line break.
 * WriteListFile encodes it as UTF-8 with CR LF and saves it to a new file in the temporary folder.
 * It throws at the first step that fails, so a returned path always names a fully written file.
 */
#include "ListDocument.h"

#include "Handles.h"
#include "PathUtils.h"

#include <stdexcept>

namespace ravoshell {

namespace {

// Replaces the five XML special characters with entities, so a path such as a&b.txt becomes
// a&amp;b.txt and cannot break the markup. The reserve covers only the unescaped length.
std::wstring Escaped(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::wstring ListDocument(const std::vector<std::wstring>& paths, const std::wstring& lineBreak)
{
    std::wstring text;
    text += L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>" + lineBreak;
    text += L"<!DOCTYPE boost_serialization>" + lineBreak;
    text += L"<boost_serialization signature=\"serialization::archive\" version=\"4\">" + lineBreak;
    text += L"<root class_id=\"0\" tracking_level=\"0\" version=\"0\">" + lineBreak;
    text += L"\t<value class_id=\"1\" tracking_level=\"0\" version=\"0\">" + lineBreak;
    // The count must match the number of item elements that follow, or the reader sees a broken
    // list.
    text += L"\t\t<count>" + std::to_wstring(paths.size()) + L"</count>" + lineBreak;
    text += L"\t\t<item_version>0</item_version>" + lineBreak;
    for (const std::wstring& path : paths) text += L"\t\t<item>" + Escaped(path) + L"</item>" + lineBreak;
    text += L"\t</value>" + lineBreak;
    text += L"</root>" + lineBreak;
    // The closing tag has no line break after it.
    text += L"</boost_serialization>";
    return text;
}

std::wstring WriteListFile(const std::vector<std::wstring>& paths)
{
    const std::wstring folder = GetTempFolderPath();
    const std::wstring guid = NewGuidString();
    // A fresh GUID name keeps separate lists apart. CREATE_NEW below fails rather than overwrite a
    // file that already has that name.
    if (folder.empty() || guid.empty()) throw std::runtime_error("no name for the list file");
    const std::wstring path = CombinePath(folder, guid);
    std::string bytes;
    if (!WideToMultiByte(ListDocument(paths, L"\r\n"), bytes, CP_UTF8)) throw std::runtime_error("list not converted");
    handles::FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("list file not created");
    DWORD written = 0;
    // A short write is treated as a failure, just like a failed call.
    if (!::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
        throw std::runtime_error("list file not written");
    return path;
}

} // namespace ravoshell
