// SPDX-License-Identifier: MIT
#include "Accessible.h"

#include "Exported.h"

#include <commctrl.h>
#include <oleacc.h>
#include <servprov.h>
#include <uiautomationcore.h>

#include <new>

namespace trajectory::win32 {

namespace {

// Active Accessibility's functions, from oleacc and oleaut32 loaded the first time a client asks
// (from the system folder): a start that no screen reader watches loads neither.
struct TOleacc {
    using CreateStdAccessibleObjectFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    using SysAllocStringFunction = BSTR(WINAPI*)(const OLECHAR*);
    CreateStdAccessibleObjectFunction CreateStdAccessibleObject = nullptr;
    LresultFromObjectFunction LresultFromObject = nullptr;
    SysAllocStringFunction SysAllocString = nullptr;

    // All three are needed together: one builds the standard object, one hands the wrapper to the
    // client, one allocates the strings it returns. With any of them null, AccessibleControl
    // leaves the request to the control's default handling.
    bool Loaded() const noexcept {
        return CreateStdAccessibleObject != nullptr && LresultFromObject != nullptr &&
               SysAllocString != nullptr;
    }
};

// Filled once, by the first call, which is AccessibleControl's test on a request for the client
// object. The outcome is kept, a failed lookup too, so nothing is tried again later.
const TOleacc& Oleacc() {
    static const TOleacc functions = [] {
        TOleacc loaded;
        loaded.CreateStdAccessibleObject = Exported<TOleacc::CreateStdAccessibleObjectFunction>(
            SystemLibrary(L"oleacc.dll"), "CreateStdAccessibleObject");
        loaded.LresultFromObject = Exported<TOleacc::LresultFromObjectFunction>(
            SystemLibrary(L"oleacc.dll"), "LresultFromObject");
        loaded.SysAllocString = Exported<TOleacc::SysAllocStringFunction>(
            SystemLibrary(L"oleaut32.dll"), "SysAllocString");
        return loaded;
    }();
    return functions;
}

// What the program's COM objects share: one reference count, taken by the maker, and the object
// deleted at the last Release.
class TCounted {
public:
    TCounted(const TCounted&) = delete;
    TCounted& operator=(const TCounted&) = delete;

protected:
    TCounted() = default;
    virtual ~TCounted() = default;

    ULONG Hold() noexcept { return static_cast<ULONG>(InterlockedIncrement(&References)); }
    ULONG Let() noexcept {
        const LONG left = InterlockedDecrement(&References);
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }
    // QueryInterface's answer: the interface found, held once more, or E_NOINTERFACE for none.
    HRESULT Answer(void* found, void** object) noexcept {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = found;
        if (found == nullptr) {
            return E_NOINTERFACE;
        }
        Hold();
        return S_OK;
    }

private:
    LONG References = 1;
};

constexpr PROPERTYID LiveSettingProperty = 30135; // UIA_LiveSettingPropertyId
constexpr LONG PoliteLiveSetting = 1;             // LiveSetting's Polite

// What the control's accessible object adds for UI Automation (IAccessibleEx): its live
// setting. Every other property, and the element itself, are the accessible object's.
class TLiveElement final : public IAccessibleEx,
                           public IRawElementProviderSimple,
                           private TCounted {
public:
    explicit TLiveElement(IAccessible* accessible) : Accessible(accessible) {
        Accessible->AddRef();
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        void* found = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IAccessibleEx)) {
            found = static_cast<IAccessibleEx*>(this);
        } else if (IsEqualIID(iid, IID_IRawElementProviderSimple)) {
            found = static_cast<IRawElementProviderSimple*>(this);
        }
        return Answer(found, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Hold(); }
    ULONG STDMETHODCALLTYPE Release() override { return Let(); }

    // IAccessibleEx: the control itself, with no children of its own.
    HRESULT STDMETHODCALLTYPE GetObjectForChild(LONG /*child*/, IAccessibleEx** element) override {
        if (element == nullptr) {
            return E_POINTER;
        }
        *element = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIAccessiblePair(IAccessible** accessible, LONG* child) override {
        if (accessible == nullptr || child == nullptr) {
            return E_POINTER;
        }
        Accessible->AddRef();
        *accessible = Accessible;
        *child = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override {
        if (id != nullptr) {
            *id = nullptr;
        }
        return E_NOTIMPL; // a window's own element: UI Automation knows it by the window
    }
    HRESULT STDMETHODCALLTYPE ConvertReturnedElement(IRawElementProviderSimple* /*in*/,
                                                     IAccessibleEx** out) override {
        if (out != nullptr) {
            *out = nullptr;
        }
        return E_NOTIMPL; // the control hands out no elements
    }

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (options == nullptr) {
            return E_POINTER;
        }
        *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                                ProviderOptions_UseComThreading);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID /*pattern*/,
                                                 IUnknown** provider) override {
        if (provider == nullptr) {
            return E_POINTER;
        }
        *provider = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
        if (value == nullptr) {
            return E_POINTER;
        }
        *value = VARIANT{}; // VT_EMPTY: the accessible object's
        if (property == LiveSettingProperty) {
            value->vt = VT_I4;
            value->lVal = PoliteLiveSetting;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        if (host == nullptr) {
            return E_POINTER;
        }
        *host = nullptr;
        return S_OK;
    }

private:
    ~TLiveElement() override { Accessible->Release(); }

    IAccessible* Accessible;
};

// The standard accessible object of a control, with the layout's name and description for the
// control itself, and where the control is a live region its live setting for UI Automation;
// everything else is the standard object's.
class TNamedAccessible final : public IAccessible, public IServiceProvider, private TCounted {
public:
    TNamedAccessible(IAccessible* standard, const wchar_t* name, const wchar_t* description,
                     bool live)
        : Standard(standard), Name(name), Description(description), Live(live) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        void* found = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, IID_IAccessible)) {
            found = static_cast<IAccessible*>(this);
        } else if (Live && IsEqualIID(iid, IID_IServiceProvider)) {
            found = static_cast<IServiceProvider*>(this);
        }
        return Answer(found, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Hold(); }
    ULONG STDMETHODCALLTYPE Release() override { return Let(); }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return Standard->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return Standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return Standard->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argument) override {
        return Standard->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
    }

    // IServiceProvider: UI Automation asks for IAccessibleEx through it.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (!Live || !IsEqualGUID(service, IID_IAccessibleEx)) {
            return E_NOINTERFACE;
        }
        auto* element = new (std::nothrow) TLiveElement(static_cast<IAccessible*>(this));
        if (element == nullptr) {
            return E_OUTOFMEMORY;
        }
        const HRESULT result = element->QueryInterface(iid, object);
        element->Release();
        return result;
    }

    // IAccessible: the name and description of the control itself are the layout's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // With the name "Angle", child 0 as VT_I4 gets a fresh copy of "Angle"; child 1, or an
        // empty name, gets whatever the standard object says.
        return IsSelf(child) && *Name != L'\0' ? Text(Name, name)
                                               : Standard->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        // Chosen separately from the name: a control with a name but an empty description keeps
        // the standard object's description.
        return IsSelf(child) && *Description != L'\0'
                   ? Text(Description, description)
                   : Standard->get_accDescription(child, description);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return Standard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return Standard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return Standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return Standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return Standard->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return Standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return Standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return Standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return Standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return Standard->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return Standard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return Standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override {
        return Standard->accSelect(how, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return Standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return Standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return Standard->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return Standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return Standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return Standard->put_accValue(child, value);
    }

private:
    ~TNamedAccessible() override { Standard->Release(); }

    // CHILDID_SELF is 0, but the type must match as well: a VARIANT of another type, such as
    // VT_EMPTY, does not count as the control and is passed on to the standard object.
    static bool IsSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    // The caller owns the new BSTR and frees it, as COM has it for out parameters. The function
    // pointer is not checked here, because AccessibleControl creates these objects only after
    // Loaded() was true.
    static HRESULT Text(const wchar_t* text, BSTR* out) {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = Oleacc().SysAllocString(text);
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    IAccessible* Standard;
    const wchar_t* Name;
    const wchar_t* Description;
    bool Live;
};

// The window's thread as a single-threaded COM apartment, once, for the rest of the program:
// an accessible object handed to a reader in another process is called through COM on the
// thread that handed it out, and a thread that never joined an apartment has COM dispatch
// those calls through a window of an apartment it does not hold (under Wine, a fault as the
// program's window closes with a reader's calls still coming).
void JoinApartment() {
    using CoInitializeExFunction = HRESULT(WINAPI*)(LPVOID, DWORD);
    static const bool joined = [] {
        const auto initialize =
            Exported<CoInitializeExFunction>(SystemLibrary(L"ole32.dll"), "CoInitializeEx");
        return initialize != nullptr && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
    }();
    static_cast<void>(joined);
}

struct TTexts {
    const wchar_t* Name;
    const wchar_t* Description;
    bool Live;
};

// Together with the procedure's address this identifies the subclass on a control, so setting and
// removing must use the same value.
constexpr UINT_PTR SubclassId = 1;

LRESULT CALLBACK AccessibleControl(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR /*id*/, DWORD_PTR data) {
    const auto* texts = reinterpret_cast<const TTexts*>(data);
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT && Oleacc().Loaded()) {
        JoinApartment();
        IAccessible* standard = nullptr;
        if (SUCCEEDED(Oleacc().CreateStdAccessibleObject(control, OBJID_CLIENT, IID_IAccessible,
                                                         reinterpret_cast<void**>(&standard)))) {
            auto* named = new (std::nothrow)
                TNamedAccessible(standard, texts->Name, texts->Description, texts->Live);
            if (named == nullptr) {
                standard->Release();
            } else {
                const LRESULT result = Oleacc().LresultFromObject(IID_IAccessible, wParam,
                                                                  static_cast<IAccessible*>(named));
                named->Release();
                return result;
            }
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, &AccessibleControl, SubclassId);
        delete texts;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

} // namespace

namespace {

void Give(HWND control, const TTexts& given) {
    auto* texts = new TTexts(given);
    if (SetWindowSubclass(control, &AccessibleControl, SubclassId,
                          reinterpret_cast<DWORD_PTR>(texts)) == FALSE) {
        delete texts;
    }
}

} // namespace

void GiveAccessibleTexts(HWND control, const wchar_t* name, const wchar_t* description) {
    Give(control, {name, description, false});
}

void GivePoliteLiveSetting(HWND control) {
    Give(control, {L"", L"", true});
}

} // namespace trajectory::win32
