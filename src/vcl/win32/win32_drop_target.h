// A form's OLE drop target: while files are dragged over the window the
// shell asks it whether the drop would be taken, and the cursor says so
// (a folder: no); the drop itself goes to the form as WM_DROPFILES's does.
// A COM object counted by hand; the form window holds one reference and
// detaches it before the form goes, so a late call finds no form.
#pragma once

#include "vcl/win32/win32_api.h"

#include "vcl/forms.h"

#include <vector>

namespace vcl::win32 {

// The names a shell drop block holds, read wide, as UTF-8.
std::vector<String> droppedNames(HDROP drop);

class DropTarget final : public IDropTarget {
  public:
    // With one reference, the caller's.
    explicit DropTarget(TForm& form) : form_(&form) {}
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;

    // From now on every drag is refused.
    void detach() { form_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                   DWORD* effect) override;

  private:
    ~DropTarget() = default;
    DWORD effectFor(const std::vector<String>& names, DWORD allowed) const;

    TForm* form_;
    LONG references_ = 1;
    std::vector<String> dragged_; // the names of the drag over the window
};

} // namespace vcl::win32
