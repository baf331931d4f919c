#include "DropSource.h"

#include "LocalComObject.h"
#include "Handles.h"
#include "HandlerErrors.h"

namespace fw {

namespace {

// The move cursor of the system's OLE library (its cursor resource 3), a copy of our own; none
// where the library has no such cursor.
handles::Cursor LoadMoveCursor()
{
    handles::ModuleHandle ole(::LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!ole) return handles::Cursor();
    return handles::Cursor(
        static_cast<HCURSOR>(::LoadImageW(ole.Get(), MAKEINTRESOURCEW(3), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE)));
}

class DropSource final : public LocalComObject<IDropSource> {
public:
    explicit DropSource(IDragDropSourceHandler& handler) : handler_(handler), moveCursor_(LoadMoveCursor()) {}

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override
    {
        // The files are made inside a message loop of their own, in which the drag's tracking
        // may ask again: the drag simply goes on until they are there.
        if (rendering_) return S_OK;
        if (escapePressed) return DRAGDROP_S_CANCEL;
        if (keyState & MK_LBUTTON) return S_OK;
        if (lastEffect_ == DROPEFFECT_NONE) return DRAGDROP_S_CANCEL;
        rendering_ = true;
        bool rendered = false;
        try {
            rendered = handler_.RenderDraggedFiles();
        } catch (...) {
            // Nothing escapes into the system's drag loop: the fault is reported, the drag cancelled.
            detail::ReportHandlerError(nullptr, 0);
        }
        rendering_ = false;
        return rendered ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    }

    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override
    {
        lastEffect_ = effect & ~DROPEFFECT_SCROLL;
        if (lastEffect_ == DROPEFFECT_MOVE && moveCursor_) {
            ::SetCursor(moveCursor_.Get());
            return S_OK;
        }
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }

private:
    IDragDropSourceHandler& handler_;
    handles::Cursor moveCursor_;
    DWORD lastEffect_ = DROPEFFECT_NONE;
    bool rendering_ = false;
};

} // namespace

HRESULT CreateDropSource(IDragDropSourceHandler& handler, IDropSource** out)
{
    return CreateLocalComObject<DropSource>(out, handler);
}

} // namespace fw
