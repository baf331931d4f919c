// RAII owners for the handle kinds the project uses, so no code closes handles by hand.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace handles {

// One owner template; Traits says what an empty handle is and how to close one.
template <class Traits>
class Owned {
public:
    using Type = typename Traits::Type;
    // Starts empty with the traits' own empty value, which for some kinds is INVALID_HANDLE_VALUE
    // rather than null.
    Owned() noexcept : h_(Traits::Empty()) {}
    explicit Owned(Type h) noexcept : h_(h) {}
    Owned(Owned&& o) noexcept : h_(o.Release()) {}
    // Release empties the source before Reset closes what this owner held, so moving an owner into
    // itself keeps its handle.
    Owned& operator=(Owned&& o) noexcept { Reset(o.Release()); return *this; }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Reset(); }

    Type Get() const noexcept { return h_; }
    bool Valid() const noexcept { return h_ != Traits::Empty(); }
    explicit operator bool() const noexcept { return Valid(); }
    // Hands the handle to the caller without closing it; the owner is empty afterwards and its
    // destructor does nothing.
    Type Release() noexcept { Type h = h_; h_ = Traits::Empty(); return h; }
    void Reset(Type h = Traits::Empty()) noexcept {
        // Only a non-empty handle is closed, so resetting an empty owner calls no close function.
        if (h_ != Traits::Empty()) Traits::Close(h_);
        h_ = h;
    }
    // For out-parameters of creating functions: closes what is held first.
    Type* Put() noexcept { Reset(); return &h_; }

private:
    Type h_;
};

struct FileTraits {   // CreateFile and friends: INVALID_HANDLE_VALUE is empty
    using Type = HANDLE;
    static Type Empty() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) noexcept { ::CloseHandle(h); }
};
struct KernelTraits { // events, threads, processes, mappings: null is empty
    using Type = HANDLE;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::CloseHandle(h); }
};
// FindFirstFile reports failure with INVALID_HANDLE_VALUE, and a search handle is closed with
// FindClose rather than CloseHandle.
struct FindTraits {
    using Type = HANDLE;
    static Type Empty() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) noexcept { ::FindClose(h); }
};
struct ModuleTraits {
    using Type = HMODULE;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::FreeLibrary(h); }
};
struct KeyTraits {
    using Type = HKEY;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::RegCloseKey(h); }
};
struct ViewTraits {
    using Type = void*;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::UnmapViewOfFile(h); }
};
// One traits template serves every GDI object type aliased below, and all of them are deleted with
// DeleteObject.
template <class T>
struct GdiTraits {
    using Type = T;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::DeleteObject(h); }
};
struct IconTraits {
    using Type = HICON;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::DestroyIcon(h); }
};
struct CursorTraits {  // a cursor of one's own (LoadImage without LR_SHARED)
    using Type = HCURSOR;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::DestroyCursor(h); }
};
struct MenuTraits {
    using Type = HMENU;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::DestroyMenu(h); }
};

using FileHandle = Owned<FileTraits>;
using KernelHandle = Owned<KernelTraits>;
using FindHandle = Owned<FindTraits>;
using ModuleHandle = Owned<ModuleTraits>;
using RegKey = Owned<KeyTraits>;
using MappedView = Owned<ViewTraits>;
using Font = Owned<GdiTraits<HFONT>>;
using Bitmap = Owned<GdiTraits<HBITMAP>>;
using Brush = Owned<GdiTraits<HBRUSH>>;
using Pen = Owned<GdiTraits<HPEN>>;
using Icon = Owned<IconTraits>;
using Menu = Owned<MenuTraits>;
using Cursor = Owned<CursorTraits>;

// A counted reference to a COM-style object (the platform's or the format library's).
template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    // Adopting a raw pointer adds a reference, so the caller keeps the one it had; Attach is for
    // taking one over.
    ComPtr(T* p) noexcept : p_(p) { if (p_) p_->AddRef(); }
    ComPtr(const ComPtr& o) noexcept : ComPtr(o.p_) {}
    // The source is left empty, so the reference moves across without AddRef or Release.
    ComPtr(ComPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    // Copy and swap: the temporary holds the new reference and releases the old one when
    // destroyed, so self-assignment leaves the count as it was.
    ComPtr& operator=(const ComPtr& o) noexcept { ComPtr(o).Swap(*this); return *this; }
    ComPtr& operator=(ComPtr&& o) noexcept { ComPtr(std::move(o)).Swap(*this); return *this; }
    ComPtr& operator=(T* p) noexcept { ComPtr(p).Swap(*this); return *this; }
    ~ComPtr() { if (p_) p_->Release(); }

    T* Get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // Swapping with an empty temporary moves the pointer out, and the temporary's destructor then
    // releases it.
    void Reset() noexcept { ComPtr().Swap(*this); }
    // Takes over a reference the caller already owns.
    void Attach(T* p) noexcept { Reset(); p_ = p; }
    // The reference goes to the caller, who must release it; nothing is released here.
    T* Detach() noexcept { T* p = p_; p_ = nullptr; return p; }
    // Releases the current reference first, so a function that writes an owned reference through
    // the result does not leak the old one.
    T** Put() noexcept { Reset(); return &p_; }
    void Swap(ComPtr& o) noexcept { std::swap(p_, o.p_); }

    template <class U>
    HRESULT QueryInterface(REFIID iid, ComPtr<U>& out) const noexcept {
        // An empty pointer answers E_POINTER without touching out; otherwise out's earlier
        // reference is released before the query writes into it.
        if (!p_) return E_POINTER;
        return p_->QueryInterface(iid, reinterpret_cast<void**>(out.Put()));
    }

private:
    T* p_ = nullptr;
};

} // namespace handles
