// The engine's reference: drives the format library 7z.dll directly, through the same
// interfaces the engine uses, doing only the work itself. Nothing is printed per item and no
// record is kept beyond what the work needs.
//
//   bench_bare l <archive>                      open, read every item's properties
//   bench_bare x <archive> <folder>             extract every item below the folder
//   bench_bare t <archive>                      test every item
//   bench_bare a <archive> <folder> name=value...   create from every file under the folder
//
// The library is 7z.dll of the current folder. Prints one line of phase times in seconds
// ("load", "open", "work", then "items <n>") for the benchmark driver.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <unordered_set>
#include <vector>

#include "FormatInterfaces.h"

namespace {

// Every QueryInterface below accepts this id next to its object's own interfaces, so the library
// can ask any of these objects for it.
const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// Property ids passed to GetHandlerProperty2 through formatProperty; FindFormat asks for the
// extensions first and asks for the class id only after a match.
const PROPID kFormatName = 0, kFormatClassId = 1, kFormatExtensions = 2;

// Seconds counted from the counter's own origin, so only the difference of two calls means
// anything; the frequency is read once, by the static's initializer on the first call.
double Now()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / frequency;
}

// A reference-counted object handed to the library; Interfaces are the ones it answers for.
template <class Derived>
class Counted {
public:
    // InterlockedIncrement returns the new count, so AddRef reports the count after the increment.
    ULONG AddRefImpl() { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
    ULONG ReleaseImpl()
    {
        LONG count = ::InterlockedDecrement(&references_);
        // The last Release deletes the object through its derived type, so each interface's
        // Release ends the whole object.
        if (count == 0) delete static_cast<Derived*>(this);
        return static_cast<ULONG>(count);
    }
    virtual ~Counted() = default;

private:
    // Starts at zero: a new object has no owner until Give or Ref's constructor calls AddRef, and
    // the Release that brings the count back to zero deletes it.
    LONG references_ = 0;
};

// Each concrete object must route its interface's AddRef and Release to Counted; the macro writes
// those two overrides into the class body.
#define BARE_REFCOUNT                                                  \
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefImpl(); } \
    ULONG STDMETHODCALLTYPE Release() override { return ReleaseImpl(); }

// Callers cast to the asked interface before calling, so out holds the pointer that matches the
// iid; the AddRef is the caller's reference, which it must Release.
template <class Interface>
HRESULT Give(Interface* object, void** out)
{
    *out = object;
    object->AddRef();
    return S_OK;
}

// Holds one reference of a library interface.
template <class T>
class Ref {
public:
    Ref() = default;
    // Takes a reference of its own, for objects made here with new, whose count is still zero; a
    // pointer the library hands back already referenced goes in through Put instead, so it is
    // counted once.
    explicit Ref(T* p) : p_(p)
    {
        if (p_) p_->AddRef();
    }
    // Not copyable: a copy would Release the same reference twice.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref()
    {
        if (p_) p_->Release();
    }
    // The slot for an out parameter; it does not release a pointer already held, so it is used
    // only on an empty Ref.
    T** Put() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

private:
    T* p_ = nullptr;
};

// An input stream over a file handle it owns: reads and seeks go straight to the Windows file
// calls, and the handle is closed with the last reference.
class InFile final : public IInStream, public Counted<InFile> {
public:
    BARE_REFCOUNT
    explicit InFile(HANDLE file) : file_(file) {}
    ~InFile() override
    {
        if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_ISequentialInStream) || IsEqualIID(iid, IID_IInStream))
            return Give(static_cast<IInStream*>(this), out);
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE Read(void* data, UInt32 size, UInt32* processed) override
    {
        DWORD read = 0;
        // A synchronous ReadFile at the end of the file succeeds with read 0, which reaches the
        // library through processed as the end of the data.
        BOOL ok = ::ReadFile(file_, data, size, &read, nullptr);
        if (processed) *processed = read;
        return ok ? S_OK : HRESULT_FROM_WIN32(::GetLastError());
    }
    HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* position) override
    {
        LARGE_INTEGER distance, result;
        distance.QuadPart = offset;
        // origin is passed unchanged to SetFilePointerEx as its move method.
        if (!::SetFilePointerEx(file_, distance, &result, origin)) return HRESULT_FROM_WIN32(::GetLastError());
        if (position) *position = static_cast<UInt64>(result.QuadPart);
        return S_OK;
    }

private:
    HANDLE file_;
};

// An output stream over a handle it owns; Close may come before the last Release, so the extract
// callback can finish a file while the library still holds the stream.
class OutFile final : public IOutStream, public Counted<OutFile> {
public:
    BARE_REFCOUNT
    explicit OutFile(HANDLE file) : file_(file) {}
    ~OutFile() override { Close(); }
    void Close()
    {
        if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
        // Marking the handle invalid makes the destructor's Close do nothing after an earlier
        // Close.
        file_ = INVALID_HANDLE_VALUE;
    }
    // Lets the extract callback set the file time on the open handle before Close.
    HANDLE Handle() const { return file_; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_ISequentialOutStream) || IsEqualIID(iid, IID_IOutStream))
            return Give(static_cast<IOutStream*>(this), out);
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE Write(const void* data, UInt32 size, UInt32* processed) override
    {
        DWORD written = 0;
        BOOL ok = ::WriteFile(file_, data, size, &written, nullptr);
        if (processed) *processed = written;
        return ok ? S_OK : HRESULT_FROM_WIN32(::GetLastError());
    }
    HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* position) override
    {
        LARGE_INTEGER distance, result;
        distance.QuadPart = offset;
        if (!::SetFilePointerEx(file_, distance, &result, origin)) return HRESULT_FROM_WIN32(::GetLastError());
        if (position) *position = static_cast<UInt64>(result.QuadPart);
        return S_OK;
    }
    // SetEndOfFile cuts at the current position, so this moves to size, cuts there, then puts the
    // pointer back where the writer left it; only a failed move to size or a failed cut is
    // reported.
    HRESULT STDMETHODCALLTYPE SetSize(UInt64 size) override
    {
        LARGE_INTEGER current{}, zero{}, target;
        target.QuadPart = static_cast<LONGLONG>(size);
        ::SetFilePointerEx(file_, zero, &current, FILE_CURRENT);
        if (!::SetFilePointerEx(file_, target, nullptr, FILE_BEGIN) || !::SetEndOfFile(file_))
            return HRESULT_FROM_WIN32(::GetLastError());
        ::SetFilePointerEx(file_, current, nullptr, FILE_BEGIN);
        return S_OK;
    }

private:
    HANDLE file_;
};

// Answers the library's progress reports during Open with S_OK; it offers no interface but this
// one, so any other query gets E_NOINTERFACE.
class OpenCallback final : public IArchiveOpenCallback, public Counted<OpenCallback> {
public:
    BARE_REFCOUNT
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_IArchiveOpenCallback))
            return Give(static_cast<IArchiveOpenCallback*>(this), out);
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE SetTotal(const UInt64*, const UInt64*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64*, const UInt64*) override { return S_OK; }
};

// The loaded format library and the three exports used here; Load must return true before
// FindFormat or createObject is called.
struct Library {
    HMODULE module = nullptr;
    CreateObjectFunc createObject = nullptr;
    GetNumberOfFormatsFunc formatCount = nullptr;
    GetHandlerProperty2Func formatProperty = nullptr;

    bool Load()
    {
        wchar_t folder[MAX_PATH] = {};
        ::GetCurrentDirectoryW(MAX_PATH, folder);
        // A full path makes LoadLibraryW load that file rather than search for the name.
        module = ::LoadLibraryW((std::wstring(folder) + L"\\7z.dll").c_str());
        if (!module) return false;
        createObject = reinterpret_cast<CreateObjectFunc>(::GetProcAddress(module, "CreateObject"));
        formatCount = reinterpret_cast<GetNumberOfFormatsFunc>(::GetProcAddress(module, "GetNumberOfFormats"));
        formatProperty = reinterpret_cast<GetHandlerProperty2Func>(::GetProcAddress(module, "GetHandlerProperty2"));
        // Load fails unless all three exports are found.
        return createObject && formatCount && formatProperty;
    }

    // The class of the format whose extensions hold the archive's extension.
    bool FindFormat(const std::wstring& archive, GUID& classId)
    {
        // The extension is what follows the last dot, e.g. gz for a.tar.gz; a path with no dot
        // matches no format.
        const size_t dot = archive.rfind(L'.');
        if (dot == std::wstring::npos) return false;
        const std::wstring extension = archive.substr(dot + 1);
        UInt32 count = 0;
        formatCount(&count);
        for (UInt32 i = 0; i < count; ++i) {
            PROPVARIANT extensions{}, id{};
            formatProperty(i, kFormatExtensions, &extensions);
            bool match = false;
            if (extensions.vt == VT_BSTR) {
                // The extensions come as one space-separated string; padding both sides with
                // spaces matches whole words only, e.g. ' zip jar ' contains ' jar ' but not ' ar
                // '. The comparison is exact, so case matters.
                std::wstring list = std::wstring(L" ") + extensions.bstrVal + L" ";
                match = list.find(L" " + extension + L" ") != std::wstring::npos;
            }
            ::PropVariantClear(&extensions);
            // Only a matching format is asked for its class id; the first match whose id comes
            // back well formed wins.
            if (!match) continue;
            formatProperty(i, kFormatClassId, &id);
            // The class id comes as a BSTR holding the GUID's raw bytes, so its byte length, not
            // its character count, must equal sizeof(GUID).
            const bool found = id.vt == VT_BSTR && ::SysStringByteLen(id.bstrVal) == sizeof(GUID);
            if (found) memcpy(&classId, id.bstrVal, sizeof(GUID));
            ::PropVariantClear(&id);
            if (found) return true;
        }
        return false;
    }
};

// The seconds of each phase, printed as the one line the benchmark driver reads; items is the
// archive's item count, or the count of collected entries for a new archive.
struct Phases {
    double load = 0, open = 0, work = 0;
    unsigned long long items = 0;
    void Print() const { wprintf(L"load %.4f open %.4f work %.4f items %llu\n", load, open, work, items); }
};

// Picks the format by extension, makes its reader and opens the file with it; any failure returns
// false with no message, which the callers turn into exit code 1.
bool OpenArchive(Library& library, const std::wstring& path, Ref<IInArchive>& archive)
{
    GUID classId;
    if (!library.FindFormat(path, classId)) return false;
    // createObject hands back an already referenced interface, so it goes in through Put and Ref
    // releases it without having added to it.
    if (library.createObject(&classId, &IID_IInArchive, reinterpret_cast<void**>(archive.Put())) != S_OK) return false;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // From here the InFile owns the handle, also when Open fails.
    Ref<IInStream> stream(new InFile(file));
    Ref<IArchiveOpenCallback> callback(new OpenCallback);
    // 4u << 20 is 4 × 1,048,576 = 4,194,304 bytes.
    const UInt64 maxStart = 4u << 20;   // as far as the engine looks for a start
    return archive->Open(stream.Get(), &maxStart, callback.Get()) == S_OK;
}

// Reads every item's properties, as a listing does, and keeps none of them.
int List(Library& library, const std::wstring& path, Phases& phases)
{
    // Opening is timed as the open phase, then the property reads as the work phase.
    double start = Now();
    Ref<IInArchive> archive;
    if (!OpenArchive(library, path, archive)) return 1;
    phases.open = Now() - start;
    start = Now();
    UInt32 count = 0;
    archive->GetNumberOfItems(&count);
    // Each property is fetched and cleared for every item, so the format does the work a listing
    // would, and nothing is kept.
    const PROPID properties[] = {ItemProp::Path,         ItemProp::IsFolder,  ItemProp::CreationTime,
                                ItemProp::AccessTime,   ItemProp::ModificationTime, ItemProp::Encrypted,
                                ItemProp::Size,         ItemProp::PackedSize, ItemProp::Crc,
                                ItemProp::Attributes};
    unsigned long long total = 0;
    for (UInt32 i = 0; i < count; ++i) {
        for (PROPID id : properties) {
            PROPVARIANT value{};
            archive->GetProperty(i, id, &value);
            // Only sizes that come as VT_UI8 are added; items without a size add nothing.
            if (id == ItemProp::Size && value.vt == VT_UI8) total += value.uhVal.QuadPart;
            ::PropVariantClear(&value);
        }
    }
    phases.work = Now() - start;
    phases.items = count;
    // Close comes after the work is timed, so it belongs to no phase.
    archive->Close();
    return total == static_cast<unsigned long long>(-1) ? 1 : 0;
}

// Creates each output file, gives it its times and attributes, and counts failed items.
class ExtractCallback final : public IArchiveExtractCallback, public Counted<ExtractCallback> {
public:
    BARE_REFCOUNT
    ExtractCallback(IInArchive* archive, const std::wstring& folder) : archive_(archive), folder_(folder) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_IArchiveExtractCallback))
            return Give(static_cast<IArchiveExtractCallback*>(this), out);
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE SetTotal(UInt64) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PrepareOperation(Int32) override { return S_OK; }

    // Called per item before its data; for any ask mode but extract it gives no stream. An
    // extracted item's target is built under folder_ with '/' turned into '\', e.g. 'docs/a.txt'
    // under 'C:\out' becomes 'C:\out\docs\a.txt'; with no path the target is folder_ itself.
    HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialOutStream** out, Int32 askMode) override
    {
        *out = nullptr;
        if (askMode != AskMode::Extract) return S_OK;
        PROPVARIANT path{}, folder{}, attributes{};
        archive_->GetProperty(index, ItemProp::Path, &path);
        archive_->GetProperty(index, ItemProp::IsFolder, &folder);
        archive_->GetProperty(index, ItemProp::Attributes, &attributes);
        std::wstring target = folder_;
        if (path.vt == VT_BSTR) {
            target += L'\\';
            for (const wchar_t* c = path.bstrVal; *c; ++c) target += *c == L'/' ? L'\\' : *c;
        }
        const bool isFolder = folder.vt == VT_BOOL && folder.boolVal != VARIANT_FALSE;
        // The attributes and the time wait in members for SetOperationResult, which runs after the
        // data is written; each GetStream replaces them, so one item's result must come before the
        // next item's stream.
        attributes_ = attributes.vt == VT_UI4 ? attributes.ulVal : 0;
        ::PropVariantClear(&path);
        ::PropVariantClear(&folder);
        ::PropVariantClear(&attributes);
        // A folder is only made; S_OK with no stream lets the library move on.
        if (isFolder) {
            MakeFolders(target);
            return S_OK;
        }
        const size_t separator = target.rfind(L'\\');
        // The file's parent folders are made first, since CreateFileW does not make them.
        if (separator != std::wstring::npos) MakeFolders(target.substr(0, separator));
        PROPVARIANT time{};
        archive_->GetProperty(index, ItemProp::ModificationTime, &time);
        hasTime_ = time.vt == VT_FILETIME;
        if (hasTime_) time_ = time.filetime;
        // The folder is empty to begin with: a file is only ever new.
        HANDLE file = ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
        // CREATE_NEW fails when the file exists, e.g. for two items with the same path; the
        // Windows error goes back to the library as this call's result.
        if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(::GetLastError());
        target_ = target;
        output_ = new OutFile(file);
        // Two references: one kept in output_ until SetOperationResult, one handed to the library
        // through out, which it releases when done.
        output_->AddRef();
        *out = output_;
        output_->AddRef();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetOperationResult(Int32 result) override
    {
        // Counts each item whose result is not Ok, tested items included, which never have an
        // output_.
        if (result != OperationResult::Ok) ++failed_;
        if (output_) {
            // SetFileTime needs the open handle, so the time is set before Close.
            if (hasTime_) ::SetFileTime(output_->Handle(), nullptr, nullptr, &time_);
            output_->Close();
            output_->Release();
            output_ = nullptr;
            // Only the read-only, hidden and system bits are copied, and only after the handle is
            // closed and the time set.
            const DWORD kept = attributes_ & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
            if (kept) ::SetFileAttributesW(target_.c_str(), kept);
        }
        return S_OK;
    }

    unsigned Failed() const { return failed_; }

private:
    // Each folder is made once, whatever order the items come in.
    void MakeFolders(const std::wstring& folder)
    {
        // madeFolders_ remembers each folder asked for, so a second request returns at once,
        // whether or not the first succeeded.
        if (!madeFolders_.insert(folder).second) return;
        // ERROR_PATH_NOT_FOUND means a parent is missing: the parents are made by recursion, top
        // down, then this folder is tried again; e.g. for C:\out\a\b with only C:\out present, b
        // fails, a is made, then b. Other errors are left as they are.
        if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() == ERROR_PATH_NOT_FOUND) {
            const size_t separator = folder.rfind(L'\\');
            if (separator != std::wstring::npos) MakeFolders(folder.substr(0, separator));
            ::CreateDirectoryW(folder.c_str(), nullptr);
        }
    }

    // A plain pointer with no reference: the archive must outlive this callback, which Extract
    // keeps by declaring the archive's Ref first.
    IInArchive* archive_;
    // Where targets go; empty for a test, where GetStream builds no path.
    std::wstring folder_;
    std::unordered_set<std::wstring> madeFolders_;
    std::wstring target_;
    // The open output of the current file, or null between items, for folders and in a test.
    OutFile* output_ = nullptr;
    FILETIME time_{};
    bool hasTime_ = false;
    DWORD attributes_ = 0;
    unsigned failed_ = 0;
};

// Extracts (test false) or tests (test true) every item; 0 only when the library's Extract returns
// S_OK and no item's result was other than Ok.
int Extract(Library& library, const std::wstring& path, const std::wstring& folder, bool test, Phases& phases)
{
    double start = Now();
    Ref<IInArchive> archive;
    if (!OpenArchive(library, path, archive)) return 1;
    phases.open = Now() - start;
    start = Now();
    UInt32 count = 0;
    archive->GetNumberOfItems(&count);
    Ref<ExtractCallback> callback(new ExtractCallback(archive.Get(), folder));
    // An index list of every item, as the engine hands over.
    std::vector<UInt32> indices(count);
    for (UInt32 i = 0; i < count; ++i) indices[i] = i;
    // The third argument is 1 for a test, 0 for an extraction; with count 0 the index list is
    // empty.
    const HRESULT hr = archive->Extract(indices.data(), count, test ? 1 : 0, callback.Get());
    phases.work = Now() - start;
    phases.items = count;
    archive->Close();
    // Close comes before the result is read; Failed only reads the counter the callback kept.
    return hr == S_OK && callback->Failed() == 0 ? 0 : 1;
}

// One file or folder under the source folder: diskPath opens it, archivePath is what the archive
// stores, data keeps what the find call returned so no further query is made.
struct SourceFile {
    std::wstring diskPath;
    std::wstring archivePath;
    WIN32_FILE_ATTRIBUTE_DATA data;
};

// Walks depth first, each folder listed right before its content, e.g. sub then sub\a.txt;
// relative is empty for the root, which is not listed itself. A folder that cannot be listed adds
// nothing.
void Collect(const std::wstring& root, const std::wstring& relative, std::vector<SourceFile>& files)
{
    const std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        // The find call returns these two entries too, and following them would recurse without
        // end.
        if (name == L"." || name == L"..") continue;
        SourceFile file;
        file.archivePath = relative.empty() ? name : relative + L"\\" + name;
        file.diskPath = root + L"\\" + file.archivePath;
        file.data.dwFileAttributes = found.dwFileAttributes;
        file.data.ftCreationTime = found.ftCreationTime;
        file.data.ftLastAccessTime = found.ftLastAccessTime;
        file.data.ftLastWriteTime = found.ftLastWriteTime;
        file.data.nFileSizeHigh = found.nFileSizeHigh;
        file.data.nFileSizeLow = found.nFileSizeLow;
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // child is copied before file is moved into the vector.
        const std::wstring child = file.archivePath;
        files.push_back(std::move(file));
        if (isFolder) Collect(root, child, files);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

// Describes each collected entry to the library as a new item; the index the library asks about is
// the index in files_.
class UpdateCallback final : public IArchiveUpdateCallback, public Counted<UpdateCallback> {
public:
    BARE_REFCOUNT
    explicit UpdateCallback(const std::vector<SourceFile>& files) : files_(files) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_IArchiveUpdateCallback))
            return Give(static_cast<IArchiveUpdateCallback*>(this), out);
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE SetTotal(UInt64) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUpdateItemInfo(UInt32, Int32* newData, Int32* newProperties,
                                                UInt32* indexInArchive) override
    {
        // No old archive is involved: each item is new data with new properties.
        if (newData) *newData = 1;
        if (newProperties) *newProperties = 1;
        if (indexInArchive) *indexInArchive = 0xFFFFFFFFu;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetProperty(UInt32 index, PROPID id, PROPVARIANT* value) override
    {
        // value is initialised first, so an id the switch does not know comes back empty with
        // S_OK.
        PropVariantInit(value);
        if (index >= files_.size()) return E_INVALIDARG;
        const SourceFile& file = files_[index];
        const bool isFolder = (file.data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        switch (id) {
        case ItemProp::Path:
            value->vt = VT_BSTR;
            // The stored path keeps the backslashes Collect built.
            value->bstrVal = ::SysAllocStringLen(file.archivePath.data(), static_cast<UINT>(file.archivePath.size()));
            break;
        case ItemProp::IsFolder:
            value->vt = VT_BOOL;
            value->boolVal = isFolder ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case ItemProp::Size:
            value->vt = VT_UI8;
            // The size joins the two 32-bit halves, e.g. high 1 and low 16 give 4,294,967,312;
            // folders report 0.
            value->uhVal.QuadPart = isFolder ? 0 : (static_cast<UInt64>(file.data.nFileSizeHigh) << 32) | file.data.nFileSizeLow;
            break;
        case ItemProp::Attributes:
            value->vt = VT_UI4;
            value->ulVal = file.data.dwFileAttributes;
            break;
        case ItemProp::CreationTime:
            value->vt = VT_FILETIME;
            value->filetime = file.data.ftCreationTime;
            break;
        case ItemProp::AccessTime:
            value->vt = VT_FILETIME;
            value->filetime = file.data.ftLastAccessTime;
            break;
        case ItemProp::ModificationTime:
            value->vt = VT_FILETIME;
            value->filetime = file.data.ftLastWriteTime;
            break;
        case ItemProp::IsAnti:
            value->vt = VT_BOOL;
            value->boolVal = VARIANT_FALSE;
            break;
        default: break;
        }
        return S_OK;
    }
    // Folders get no stream; a file that cannot be opened fails the call with its Windows error.
    HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialInStream** stream) override
    {
        *stream = nullptr;
        if (index >= files_.size()) return E_INVALIDARG;
        if (files_[index].data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return S_OK;
        HANDLE file = ::CreateFileW(files_[index].diskPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(::GetLastError());
        InFile* in = new InFile(file);
        // One reference, the one handed over; the library's Release deletes the stream and closes
        // the file.
        in->AddRef();
        *stream = static_cast<IInStream*>(in);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetOperationResult(Int32) override { return S_OK; }

private:
    // A reference to Create's vector: files is declared before the callback, so the vector
    // outlives the callback's Ref.
    const std::vector<SourceFile>& files_;
};

// Collecting the sources, finding the format and passing the settings count as the open phase;
// writing the archive is the work phase.
int Create(Library& library, const std::wstring& path, const std::wstring& folder,
           const std::vector<std::wstring>& settings, Phases& phases)
{
    double start = Now();
    std::vector<SourceFile> files;
    Collect(folder, L"", files);
    GUID classId;
    if (!library.FindFormat(path, classId)) return 1;
    Ref<IOutArchive> writer;
    if (library.createObject(&classId, &IID_IOutArchive, reinterpret_cast<void**>(writer.Put())) != S_OK) return 1;
    // Settings need the writer's ISetProperties; a writer without it fails the run.
    if (!settings.empty()) {
        Ref<ISetProperties> setter;
        if (writer->QueryInterface(IID_ISetProperties, reinterpret_cast<void**>(setter.Put())) != S_OK) return 1;
        std::vector<std::wstring> names;
        std::vector<PROPVARIANT> values;
        for (const std::wstring& setting : settings) {
            const size_t equals = setting.find(L'=');
            names.push_back(setting.substr(0, equals));
            // Numbers go as numbers, as the engine gives them; anything else as text.
            const std::wstring text = setting.substr(equals + 1);
            PROPVARIANT value{};
            // Only plain digits count as a number, e.g. x=9 gives 9 while m=LZMA2, -1 or 1.5 go as
            // text; a number too large for a ULONG comes out of wcstoul as ULONG_MAX.
            if (!text.empty() && text.find_first_not_of(L"0123456789") == std::wstring::npos) {
                value.vt = VT_UI4;
                value.ulVal = static_cast<ULONG>(std::wcstoul(text.c_str(), nullptr, 10));
            } else {
                value.vt = VT_BSTR;
                value.bstrVal = ::SysAllocString(text.c_str());
            }
            values.push_back(value);
        }
        // The name strings stay alive in names while SetProperties reads the pointers.
        std::vector<const wchar_t*> pointers;
        for (const std::wstring& name : names) pointers.push_back(name.c_str());
        const HRESULT hr = setter->SetProperties(pointers.data(), values.data(), static_cast<UInt32>(values.size()));
        // The values are cleared whether or not SetProperties succeeded, which frees the text
        // BSTRs.
        for (PROPVARIANT& value : values) ::PropVariantClear(&value);
        if (hr != S_OK) return 1;
    }
    phases.open = Now() - start;
    start = Now();
    // CREATE_ALWAYS replaces an existing archive of the same name.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    Ref<IOutStream> output(new OutFile(file));
    Ref<IArchiveUpdateCallback> callback(new UpdateCallback(files));
    // The entry count and the callback's indices both come from files, so each index the library
    // asks about is in range.
    const HRESULT hr = writer->UpdateItems(output.Get(), static_cast<UInt32>(files.size()), callback.Get());
    phases.work = Now() - start;
    phases.items = files.size();
    return hr == S_OK ? 0 : 1;
}

} // namespace

// Exit codes: 2 for bad arguments, 1 for a failure with a message on stderr, 0 after printing the
// phases.
int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    // a takes any number of name=value settings after the folder; the other modes take exact
    // counts.
    const bool usable = (mode == L"l" && argc == 3) || (mode == L"x" && argc == 4) || (mode == L"t" && argc == 3) ||
                        (mode == L"a" && argc >= 4);
    if (!usable) {
        fwprintf(stderr, L"usage: bench_bare l <archive> | x <archive> <folder> | t <archive> |"
                         L" a <archive> <folder> [name=value...]\n");
        return 2;
    }
    Phases phases;
    // The load phase covers loading the library and finding its exports.
    double start = Now();
    Library library;
    if (!library.Load()) {
        fwprintf(stderr, L"7z.dll cannot be loaded from the current folder\n");
        return 1;
    }
    phases.load = Now() - start;
    int result = 1;
    // For a test the folder is empty, as GetStream returns before building a path for any ask mode
    // but extract; argv + 4 to argv + argc are the settings of a creation, possibly none.
    if (mode == L"l") result = List(library, argv[2], phases);
    else if (mode == L"x") result = Extract(library, argv[2], argv[3], false, phases);
    else if (mode == L"t") result = Extract(library, argv[2], L"", true, phases);
    else result = Create(library, argv[2], argv[3], std::vector<std::wstring>(argv + 4, argv + argc), phases);
    if (result != 0) {
        fwprintf(stderr, L"the work failed\n");
        return result;
    }
    // The phase line is printed only on success, so the driver sees no figures from a failed run.
    phases.Print();
    return 0;
}
