/*
 * Implements the drop target object, whose decision is taken once per drag. DragEnter reads the
 * file list from the data object and stores the handler's answer in accepting_. DragOver and Drop
 * answer from that stored decision. Drop reads the list again and passes it to OnDrop. Each
 * handler call goes through Guarded, so a handler that throws counts as a refusal.
 */
#include "DropTarget.h"

#include "LocalComObject.h"
#include "FileDropList.h"
#include "HandlerErrors.h"

namespace fw {

namespace {

class DropTarget final : public LocalComObject<IDropTarget> {
public:
    explicit DropTarget(IDragDropTargetHandler& handler) : handler_(handler) {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        if (!effect) return E_INVALIDARG;
        // The data is read only here; DragOver has no data object and reuses this decision for the
        // rest of the drag.
        accepting_ = Guarded([&] { return handler_.CanAcceptDrop(ReadDroppedFiles(data)); });
        // Answer masks with the effects the source allows: a source offering copy and move (3)
        // gets copy (1), but one offering move only gets 0, so even an accepted list shows the
        // no-drop cursor.
        return Answer(effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override
    {
        if (!effect) return E_INVALIDARG;
        return Answer(effect);
    }
    // accepting_ is left as it was; the next DragEnter overwrites it before anything reads it.
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        if (!effect) return E_INVALIDARG;
        // A list refused on entry never reaches OnDrop, and the drop reports no effect; an OnDrop
        // that throws also turns the effect to none.
        if (accepting_) {
            accepting_ = Guarded([&] {
                handler_.OnDrop(ReadDroppedFiles(data));
                return true;
            });
        }
        return Answer(effect);
    }

private:
    // Only copying is offered; anything else shows the no-drop cursor.
    HRESULT Answer(DWORD* effect) const
    {
        *effect = accepting_ ? (*effect & DROPEFFECT_COPY) : DROPEFFECT_NONE;
        return S_OK;
    }

    // Nothing escapes into the system's drag loop: a handler that throws is reported and
    // refuses.
    template <class Step>
    static bool Guarded(Step step)
    {
        try {
            return step();
        } catch (...) {
            detail::ReportHandlerError(nullptr, 0);
            return false;
        }
    }

    IDragDropTargetHandler& handler_;
    // Stays false until the first DragEnter, so a Drop without one is refused.
    bool accepting_ = false;
};

} // namespace

HRESULT CreateDropTarget(IDragDropTargetHandler& handler, IDropTarget** out)
{
    return CreateLocalComObject<DropTarget>(out, handler);
}

} // namespace fw
