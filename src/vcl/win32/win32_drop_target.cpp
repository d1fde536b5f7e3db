#include "vcl/win32/win32_drop_target.h"

#include "vcl/win32/win32_text.h"

namespace vcl::win32 {

std::vector<String> droppedNames(HDROP drop) {
    std::vector<String> names;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), UINT(name.size())));
        names.push_back(utf8FromWide(name));
    }
    return names;
}

namespace {

// The files a drag carries; none when it carries no shell drop block.
std::vector<String> namesIn(IDataObject* data) {
    if (!data) {
        return {};
    }
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (FAILED(data->GetData(&format, &medium))) {
        return {};
    }
    std::vector<String> names;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        names = droppedNames(static_cast<HDROP>(medium.hGlobal));
    }
    ReleaseStgMedium(&medium);
    return names;
}

} // namespace

HRESULT STDMETHODCALLTYPE DropTarget::QueryInterface(REFIID id, void** object) {
    if (!object) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE DropTarget::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG STDMETHODCALLTYPE DropTarget::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

// A copy, as the file stays where it is; nothing when the form would not
// take the names or the source does not offer a copy.
DWORD DropTarget::effectFor(const std::vector<String>& names, DWORD allowed) const {
    const bool taken = form_ && form_->acceptsDrop(names);
    return taken && (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

HRESULT STDMETHODCALLTYPE DropTarget::DragEnter(IDataObject* data, DWORD /*keys*/, POINTL /*point*/,
                                                DWORD* effect) {
    if (!effect) {
        return E_INVALIDARG;
    }
    dragged_ = namesIn(data);
    *effect = effectFor(dragged_, *effect);
    return S_OK;
}

// Asked again at every move: a background run may have started or ended.
HRESULT STDMETHODCALLTYPE DropTarget::DragOver(DWORD /*keys*/, POINTL /*point*/, DWORD* effect) {
    if (!effect) {
        return E_INVALIDARG;
    }
    *effect = effectFor(dragged_, *effect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DropTarget::DragLeave() {
    dragged_.clear();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DropTarget::Drop(IDataObject* data, DWORD /*keys*/, POINTL /*point*/,
                                           DWORD* effect) {
    dragged_.clear();
    if (!effect) {
        return E_INVALIDARG;
    }
    const std::vector<String> names = namesIn(data);
    *effect = effectFor(names, *effect);
    if (*effect != DROPEFFECT_NONE) {
        form_->dropFiles(names);
    }
    return S_OK;
}

} // namespace vcl::win32
