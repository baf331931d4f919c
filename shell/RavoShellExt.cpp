#include "RavoShellExt.h"

#include "DataObjectPaths.h"
#include "GuardedCall.h"
#include "ResourceProvider.h"

#include <exception>

namespace ravoshell {

namespace {

// Runs a step whose errors end it without failing the interface method: the items built before
// the error stay, and a command or drop that cannot go on is abandoned before it starts
// anything. The file manager would show a box of its own for a failure code.
template <class Step>
void RunContained(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

CRavoShellExt::CRavoShellExt() : menuHandler_(new ContextMenu(IResourceProvider::Instance())) {}

void* CRavoShellExt::FindInterface(REFIID iid) noexcept
{
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IRavoShellExt) || ::IsEqualIID(iid, IID_IDispatch))
        return static_cast<IRavoShellExt*>(this);
    if (::IsEqualIID(iid, IID_IShellExtInit)) return static_cast<IShellExtInit*>(this);
    if (::IsEqualIID(iid, IID_IContextMenu) || ::IsEqualIID(iid, IID_IContextMenu2) ||
        ::IsEqualIID(iid, IID_IContextMenu3))
        return static_cast<IContextMenu3*>(this);
    if (::IsEqualIID(iid, IID_IDropTarget)) return static_cast<IDropTarget*>(this);
    if (::IsEqualIID(iid, IID_IPersistFile)) return static_cast<IPersistFile*>(this);
    return nullptr;
}

STDMETHODIMP CRavoShellExt::Initialize(PCIDLIST_ABSOLUTE, IDataObject* data, HKEY)
{
    return GuardedCall([&] {
        std::vector<std::wstring> paths = ReadDroppedPaths(data);
        if (paths.empty()) return E_INVALIDARG;
        // A text without its placeholder stops the items there.
        RunContained([&] { menuHandler_->SetFiles(paths); });
        return S_OK;
    });
}

STDMETHODIMP CRavoShellExt::QueryContextMenu(HMENU menu, UINT position, UINT firstId, UINT, UINT flags)
{
    if (flags & CMF_DEFAULTONLY) return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
    return GuardedCall([&] {
        const uint32_t next = menuHandler_->BuildMenu(menu, position, firstId);
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(next - firstId));
    });
}

STDMETHODIMP CRavoShellExt::InvokeCommand(CMINVOKECOMMANDINFO* info)
{
    if (!info) return E_INVALIDARG;
    // A verb given as text names no command of this menu.
    if (!IS_INTRESOURCE(info->lpVerb)) return E_INVALIDARG;
    return GuardedCall([&] {
        // A list file that cannot be written, or a program whose existence cannot be told.
        RunContained([&] { menuHandler_->InvokeCommand(LOWORD(reinterpret_cast<ULONG_PTR>(info->lpVerb))); });
        return S_OK;
    });
}

STDMETHODIMP CRavoShellExt::GetCommandString(UINT_PTR, UINT, UINT*, CHAR*, UINT)
{
    // No help texts and no verbs: the caller's buffer stays as it was, and says so.
    return E_NOTIMPL;
}

STDMETHODIMP CRavoShellExt::HandleMenuMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    return HandleMenuMsg2(message, wParam, lParam, &result);
}

STDMETHODIMP CRavoShellExt::HandleMenuMsg2(UINT message, WPARAM, LPARAM lParam, LRESULT* result)
{
    LRESULT own = 0;
    if (!result) result = &own;
    *result = 0;
    return GuardedCall([&] {
        if (message == WM_DRAWITEM) OnDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam), result);
        else if (message == WM_MEASUREITEM) OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam), result);
        return S_OK;
    });
}

void CRavoShellExt::OnMeasureItem(MEASUREITEMSTRUCT* item, LRESULT*)
{
    if (!item) return;
    uint32_t width = 0;
    uint32_t height = 0;
    menuHandler_->MeasureItem(width, height, item->itemID);
    item->itemWidth = width;
    item->itemHeight = height;
}

void CRavoShellExt::OnDrawItem(DRAWITEMSTRUCT* item, LRESULT*)
{
    if (!item || item->CtlType != ODT_MENU || !(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    menuHandler_->DrawItem(item->hDC, item->rcItem, item->itemID, (item->itemState & ODS_SELECTED) != 0);
}

STDMETHODIMP CRavoShellExt::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect)
{
    return GuardedCall([&] {
        dropFiles_ = ReadDroppedPaths(data);
        const bool any = !dropFiles_.empty();
        if (effect) *effect = any ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return any ? S_OK : E_INVALIDARG;
    });
}

STDMETHODIMP CRavoShellExt::DragOver(DWORD, POINTL, DWORD*) { return S_OK; }

STDMETHODIMP CRavoShellExt::DragLeave() { return S_OK; }

STDMETHODIMP CRavoShellExt::Drop(IDataObject*, DWORD, POINTL, DWORD* effect)
{
    // A call that fails dropped nothing.
    if (effect) *effect = DROPEFFECT_NONE;
    return GuardedCall([&] {
        // Without the archive the files were dropped onto, or without files, there is nothing to
        // add and nothing is started; the drop is abandoned like one whose list cannot be written.
        if (!dropTargetPath_.empty() && !dropFiles_.empty()) {
            RunContained([&] {
                std::vector<std::wstring> list = dropFiles_;
                list.push_back(dropTargetPath_);
                menuHandler_->AddDropFiles(list);
            });
        }
        if (effect) *effect = DROPEFFECT_COPY;
        return S_OK;
    });
}

STDMETHODIMP CRavoShellExt::GetClassID(CLSID*) { return E_NOTIMPL; }

STDMETHODIMP CRavoShellExt::IsDirty() { return E_NOTIMPL; }

STDMETHODIMP CRavoShellExt::Load(LPCOLESTR fileName, DWORD)
{
    return GuardedCall([&] {
        dropTargetPath_ = fileName ? fileName : L"";
        return S_OK;
    });
}

STDMETHODIMP CRavoShellExt::Save(LPCOLESTR, BOOL) { return E_NOTIMPL; }

STDMETHODIMP CRavoShellExt::SaveCompleted(LPCOLESTR) { return E_NOTIMPL; }

STDMETHODIMP CRavoShellExt::GetCurFile(LPOLESTR*) { return E_NOTIMPL; }

} // namespace ravoshell
