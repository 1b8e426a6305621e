/*
 * Shows a short, silent toast with a title line and a body line by calling the Windows Runtime
 * activation functions directly. show_notification enters the runtime on the calling thread.
 * show_toast then builds escaped toast XML, loads it into an XmlDocument, wraps it in a
 * ToastNotification and hands it to a notifier bound to the application id. Any failing step
 * yields false. Each interface obtained is released when its Reference leaves scope.
 */
#include "platform/notifications.h"

#include "platform/windows/wide_text.h"

#include <windows.h>
#include <inspectable.h>
#include <roapi.h>
#include <winstring.h>

namespace vantrel::platform {

namespace {

// The application user model id that start-up registers; toasts carry its display name.
constexpr wchar_t const* user_model_id = L"Tovalen";

// The few Windows Runtime interfaces a toast needs, by their published identifiers and with their
// methods in table order; only the methods called here are spelled out.
constexpr IID iid_toast_manager_statics { 0x50ac103f, 0xd235, 0x4598, { 0xbb, 0xef, 0x98, 0xfe, 0x4d, 0x1a, 0x3a, 0xd4 } };
constexpr IID iid_toast_factory { 0x04124b20, 0x82c6, 0x4229, { 0xb1, 0x09, 0xfd, 0x9e, 0xd4, 0x66, 0x2b, 0x53 } };
constexpr IID iid_xml_document { 0xf7f3a506, 0x1e87, 0x42d6, { 0xbc, 0xfb, 0xb8, 0xc8, 0x09, 0xfa, 0x54, 0x94 } };
constexpr IID iid_xml_document_io { 0x6cd0e74e, 0xee65, 0x4489, { 0x9e, 0xbf, 0xca, 0x43, 0xe8, 0x7b, 0xa6, 0x37 } };

struct IToastNotifier : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE Show(IInspectable* notification) = 0;
};

// CreateToastNotifier is declared, though never called, so that CreateToastNotifierWithId sits in
// its proper table slot.
struct IToastNotificationManagerStatics : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifier(IToastNotifier** notifier) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING id, IToastNotifier** notifier) = 0;
};

struct IToastNotificationFactory : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotification(IInspectable* content, IInspectable** notification) = 0;
};

struct IXmlDocumentIO : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) = 0;
};

// Releases a reference with itself.
template<typename T>
class Reference {
public:
    ~Reference()
    {
        if (m_pointer)
            m_pointer->Release();
    }
    T* operator->() const { return m_pointer; }
    T* get() const { return m_pointer; }
    T** out() { return &m_pointer; }
    // For QueryInterface and factory calls, which write through a void pointer.
    void** out_void() { return reinterpret_cast<void**>(&m_pointer); }

private:
    T* m_pointer = nullptr;
};

class RuntimeString {
public:
    explicit RuntimeString(std::wstring const& text)
    {
        if (FAILED(WindowsCreateString(text.c_str(), static_cast<UINT32>(text.size()), &m_string)))
            m_string = nullptr;
    }
    // Deleting a null HSTRING does nothing, so a failed creation needs no special case.
    ~RuntimeString() { WindowsDeleteString(m_string); }
    HSTRING get() const { return m_string; }

private:
    HSTRING m_string = nullptr;
};

// Widens first, then replaces the five XML special characters, so a title such as A<B becomes
// A&lt;B and cannot break the toast markup.
std::wstring escape_xml(std::string const& text)
{
    std::wstring out;
    for (wchar_t c : windows::widen(text)) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

bool show_toast(std::string const& title, std::string const& body)
{
    std::wstring xml = L"<toast duration=\"short\"><visual><binding template=\"ToastGeneric\"><text>" + escape_xml(title)
        + L"</text><text>" + escape_xml(body) + L"</text></binding></visual><audio silent=\"true\"/></toast>";

    Reference<IInspectable> document;
    Reference<IXmlDocumentIO> document_io;
    Reference<IInspectable> content;
    // The || chain stops at the first failure, so no step runs on a null reference. Each
    // RuntimeString temporary lives until the end of the whole condition, so its HSTRING outlives
    // the call that takes it.
    if (FAILED(RoActivateInstance(RuntimeString(L"Windows.Data.Xml.Dom.XmlDocument").get(), document.out()))
        || FAILED(document->QueryInterface(iid_xml_document_io, document_io.out_void()))
        || FAILED(document_io->LoadXml(RuntimeString(xml).get()))
        || FAILED(document->QueryInterface(iid_xml_document, content.out_void())))
        return false;

    Reference<IToastNotificationFactory> factory;
    Reference<IInspectable> toast;
    if (FAILED(RoGetActivationFactory(RuntimeString(L"Windows.UI.Notifications.ToastNotification").get(), iid_toast_factory,
            factory.out_void()))
        || FAILED(factory->CreateToastNotification(content.get(), toast.out())))
        return false;

    Reference<IToastNotificationManagerStatics> manager;
    Reference<IToastNotifier> notifier;
    // The notifier is taken for user_model_id rather than as the default notifier, so the toast is
    // shown under that registered id.
    return SUCCEEDED(RoGetActivationFactory(RuntimeString(L"Windows.UI.Notifications.ToastNotificationManager").get(),
               iid_toast_manager_statics, manager.out_void()))
        && SUCCEEDED(manager->CreateToastNotifierWithId(RuntimeString(user_model_id).get(), notifier.out()))
        && SUCCEEDED(notifier->Show(toast.get()));
}

}

bool show_notification(std::string const& title, std::string const& body)
{
    // A thread that has chosen its apartment already keeps it; the toast works in either.
    HRESULT initialized = RoInitialize(RO_INIT_MULTITHREADED);
    if (FAILED(initialized) && initialized != RPC_E_CHANGED_MODE)
        return false;
    // Called between initialize and uninitialize so that every reference and string inside
    // show_toast is released before the runtime is left.
    bool shown = show_toast(title, body);
    // S_FALSE, meaning already initialized multithreaded, also succeeds and needs its matching
    // uninitialize. RPC_E_CHANGED_MODE does not.
    if (SUCCEEDED(initialized))
        RoUninitialize();
    return shown;
}

}
