// The engine library's six exported functions.
#include "Tarnel.h"

#include "Archive.h"
#include "Codecs.h"
#include "CompressorTable.h"
#include "GuardedCall.h"
#include "WorkingFolder.h"

TARNEL_API boost::shared_ptr<IArchiveObject> CreateArchiveObject() {
    return boost::shared_ptr<IArchiveObject>(new Archive());
}

TARNEL_API boost::shared_ptr<std::vector<CompressorInfo>> GetAvailableCompressors() {
    return BuildCompressorTable(*CCodecs::Instance().Get());
}

TARNEL_API boost::shared_ptr<std::vector<std::wstring>> GetSupportedExtensions() {
    return CollectSupportedExtensions(*CCodecs::Instance().Get());
}

// The shell extension calls these inside the file manager's process, which knows nothing of
// C++ exceptions: nothing may be thrown out of them.
extern "C" {

TARNEL_API void SetWorkingDir(const wchar_t* folder) {
    GuardedValue(false, [&]() {
        SetWorkingFolder(folder ? folder : L"");
        return true;
    });
}

TARNEL_API bool GetSupportedExtensionsC(wchar_t* buffer, int* size) {
    return GuardedValue(false, [&]() {
        return CopyExtensionsToBuffer(JoinExtensions(*GetSupportedExtensions()), buffer, size);
    });
}

TARNEL_API bool IsExcludeExtension(const wchar_t* extension) {
    return GuardedValue(false, [&]() { return IsExcludedExtension(extension); });
}

} // extern "C"
