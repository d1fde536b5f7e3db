/*
 * Answers a window's accessibility query for its client area with a COM object wrapped round the
 * system's standard one. memoAccessibleObject creates the standard object, hands its reference to
 * a MemoAccessible and returns the wrapper through LresultFromObject. The wrapper answers name,
 * value and role itself when asked about the window as a whole, refuses the two setters and passes
 * the other queries on. It keeps a window handle and a function rather than the text, so each
 * request for the value reads the text afresh, and a client may go on holding the object after the
 * window is gone.
 */
#include "vcl/win32/win32_memo_access.h"

#include <oleacc.h>

namespace vcl::win32 {

namespace {

// The object itself is named only by the integer CHILDID_SELF; a VARIANT of another type or number
// makes the callers below ask the standard object.
bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

template <class Text> BSTR bstrOf(const Text& text) {
    return SysAllocStringLen(text.data(), UINT(text.size()));
}

// Everything but the role, name and value from the standard object.
class MemoAccessible final : public IAccessible {
  public:
    // Takes over the creator's reference to standard without an AddRef; the last Release gives it
    // back.
    MemoAccessible(HWND window, IAccessible* standard, WideText (*text)(HWND))
        : window_(window), standard_(standard), text_(text) {}

    // One pointer serves all three ids, since IAccessible derives from IDispatch and that from
    // IUnknown in a single line.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            standard_->Release();
            delete this;
        }
        // The count comes from the local, because references_ no longer exists once the object has
        // deleted itself.
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrong) override {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, wrong);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // A client can hold this object longer than the window lives, so a dead handle must not
        // reach the calls below; the standard object answers then.
        if (!isSelf(child) || !IsWindow(window_)) {
            return standard_->get_accName(child, name);
        }
        HWND form = GetAncestor(window_, GA_ROOT);
        // One unit more than the length, for the terminator GetWindowTextW writes. The resize then
        // cuts to what was really copied: a caption of 4 letters gets 5 units, 4 are reported, and
        // 4 remain.
        std::wstring caption(size_t(GetWindowTextLengthW(form)) + 1, L'\0');
        caption.resize(size_t(GetWindowTextW(form, caption.data(), int(caption.size()))));
        *name = bstrOf(caption);
        return S_OK;
    }
    // The BSTR is a fresh copy that the client must free; the WideText it is made from lives only
    // until the end of that statement.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!isSelf(child) || !IsWindow(window_)) {
            return standard_->get_accValue(child, value);
        }
        *value = bstrOf(text_(window_));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return standard_->get_accDescription(child, out);
    }
    // The role is a constant, so unlike the name and value it needs no check that the window still
    // exists.
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!isSelf(child)) {
            return standard_->get_accRole(child, role);
        }
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_TEXT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return standard_->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return standard_->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return standard_->get_accDefaultAction(child, out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    HWND window_;
    IAccessible* standard_;
    WideText (*text_)(HWND);
    // Starts at one for the creator, which memoAccessibleObject gives up when it is done.
    LONG references_ = 1;
};

} // namespace

LRESULT memoAccessibleObject(HWND window, WPARAM flags, LPARAM objectId, WideText (*text)(HWND)) {
    // Object ids are 32-bit and negative, and may arrive without sign extension in a 64-bit
    // LPARAM. OBJID_CLIENT is -4: 0x00000000FFFFFFFC becomes -4 only after the cast.
    if (static_cast<LONG>(objectId) != OBJID_CLIENT) {
        return 0;
    }
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&standard)))) {
        return 0;
    }
    auto* memo = new MemoAccessible(window, standard, text);
    const LRESULT result = LresultFromObject(IID_IAccessible, flags, memo);
    // LresultFromObject takes what references it needs, so the creator's must go or the object
    // would never be freed. If that call failed, this is the last reference and both objects go
    // here.
    memo->Release();
    return result;
}

} // namespace vcl::win32
