// The management service on Windows: IDispatch late binding over CoGetObject, with every
// HRESULT turned into a RuntimeError that names the step.
#include "management_windows.h"

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "ui/runtime_error.h"
#include "utf16_windows.h"

namespace utilities {

namespace {

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
using EnumPtr = std::unique_ptr<IEnumVARIANT, ComRelease>;

std::string systemMessage(HRESULT code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string message = toUtf8(buffer, length);
    LocalFree(buffer);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}

// The management service's own codes, which Windows has no message for: the ones a power
// request can meet.
std::string managementMessage(HRESULT code) {
    switch (static_cast<unsigned long>(code)) {
        case 0x80041001UL:
            return "служба управления сообщила о сбое";
        case 0x80041002UL:
            return "объект не найден";
        case 0x80041003UL:
            return "доступ запрещён";
        case 0x80041008UL:
            return "неверный параметр";
        case 0x8004100CUL:
            return "действие не поддерживается";
        case 0x8004100EUL:
            return "нет такого пространства имён";
        case 0x80041010UL:
            return "нет такого класса";
        case 0x80041013UL:
            return "не удалось загрузить поставщика службы";
        case 0x80041017UL:
            return "запрос записан с ошибкой";
        case 0x80041018UL:
            return "неизвестный язык запроса";
        default:
            return {};
    }
}

// "Служба управления: не удалось <what> (0x8004100E: <text>)", the text being the object's
// own explanation if it gave one, else ours for the service's codes, else the system's.
[[noreturn]] void fail(const std::string& what, HRESULT code, std::string text = {}) {
    if (text.empty()) text = managementMessage(code);
    if (text.empty()) text = systemMessage(code);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
    std::string description = "Служба управления: не удалось " + what + " (" + hex;
    if (!text.empty()) description += ": " + text;
    throw ui::RuntimeError::automation(description + ")");
}

void check(HRESULT code, const std::string& what) {
    if (FAILED(code)) fail(what, code);
}

class Variant {
public:
    Variant() { VariantInit(&m_value); }
    ~Variant() { VariantClear(&m_value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    void setText(const std::string& utf8, const std::string& what) {
        VariantClear(&m_value);
        const std::wstring wide = toWide(utf8);
        m_value.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        if (!m_value.bstrVal) fail(what, E_OUTOFMEMORY);
        m_value.vt = VT_BSTR;
    }

    VARIANT* get() { return &m_value; }
    VARIANT* operator->() { return &m_value; }

private:
    VARIANT m_value;
};

// Owns the strings an automation object leaves in the exception it reports.
class ExceptionInfo {
public:
    ExceptionInfo() = default;
    ~ExceptionInfo() {
        SysFreeString(m_info.bstrSource);
        SysFreeString(m_info.bstrDescription);
        SysFreeString(m_info.bstrHelpFile);
    }
    ExceptionInfo(const ExceptionInfo&) = delete;
    ExceptionInfo& operator=(const ExceptionInfo&) = delete;

    EXCEPINFO* get() { return &m_info; }

    [[noreturn]] void raise(const std::string& what) {
        if (m_info.pfnDeferredFillIn) m_info.pfnDeferredFillIn(&m_info);
        const HRESULT code = FAILED(m_info.scode) ? m_info.scode : DISP_E_EXCEPTION;
        fail(what, code, toUtf8(m_info.bstrDescription, SysStringLen(m_info.bstrDescription)));
    }

private:
    EXCEPINFO m_info{};
};

DISPID memberId(IDispatch& object, const std::string& name, const std::string& what) {
    std::wstring wide = toWide(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    check(object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), what);
    return id;
}

void invoke(IDispatch& object, DISPID member, WORD flags, Variant* argument, Variant& result,
            const std::string& what) {
    DISPPARAMS parameters{argument ? argument->get() : nullptr, nullptr, argument ? 1u : 0u, 0};
    ExceptionInfo exception;
    UINT argumentError = 0;
    const HRESULT code = object.Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                       result.get(), exception.get(), &argumentError);
    if (code == DISP_E_EXCEPTION) exception.raise(what);
    check(code, what);
}

// The variant's object, as IDispatch, with a reference of its own.
DispatchPtr takeDispatch(Variant& value, const std::string& what) {
    IUnknown* unknown = nullptr;
    if (value->vt == VT_DISPATCH) unknown = value->pdispVal;
    if (value->vt == VT_UNKNOWN) unknown = value->punkVal;
    if (!unknown) fail(what, DISP_E_TYPEMISMATCH);
    IDispatch* object = nullptr;
    check(unknown->QueryInterface(IID_PPV_ARGS(&object)), what);
    return DispatchPtr(object);
}

}  // namespace

class ComApartment {
public:
    ComApartment() {
        const HRESULT code = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // The thread already joined the multithreaded apartment: late binding works there
        // too, and that initialisation is not ours to undo.
        if (code == RPC_E_CHANGED_MODE) return;
        check(code, "подготовить COM в этом потоке");
        // S_OK and S_FALSE (initialised before, by the GUI say) both need balancing.
        m_initialized = true;
    }
    ~ComApartment() {
        if (m_initialized) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool m_initialized = false;
};

void DispatchRelease::operator()(IDispatch* object) const {
    object->Release();
}

WindowsManagementObject::WindowsManagementObject(std::shared_ptr<ComApartment> apartment,
                                                 DispatchPtr object)
    : m_apartment(std::move(apartment)), m_object(std::move(object)) {}

WindowsManagementObject::~WindowsManagementObject() = default;

// The method runs to its end in the call: its outcome is known at once.
std::unique_ptr<ui::PendingCall> WindowsManagementObject::call(const std::string& method,
                                                               ui::CallDone done) {
    const std::string what = "вызвать метод " + method;
    const DISPID id = memberId(*m_object, method, what);
    Variant dropped;
    invoke(*m_object, id, DISPATCH_METHOD, nullptr, dropped, what);
    done({});
    return nullptr;
}

std::string WindowsManagementObject::property(const std::string& name) {
    const std::string what = "прочитать свойство " + name;
    const DISPID id = memberId(*m_object, name, what);
    Variant value;
    // Both flags, as late-bound callers pass them: wine's objects refuse a bare property get.
    invoke(*m_object, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, nullptr, value, what);
    if (value->vt == VT_EMPTY || value->vt == VT_NULL) return {};
    Variant text;
    check(VariantChangeType(text.get(), value.get(), VARIANT_ALPHABOOL, VT_BSTR), what);
    return toUtf8(text->bstrVal, SysStringLen(text->bstrVal));
}

WindowsManagementNamespace::WindowsManagementNamespace(std::shared_ptr<ComApartment> apartment,
                                                       DispatchPtr services)
    : m_apartment(std::move(apartment)), m_services(std::move(services)) {}

WindowsManagementNamespace::~WindowsManagementNamespace() = default;

std::vector<std::unique_ptr<ui::ManagementObject>> WindowsManagementNamespace::execQuery(
    const std::string& query) {
    const std::string what = "выполнить запрос «" + query + "»";
    const DISPID id = memberId(*m_services, "ExecQuery", what);
    Variant argument;
    argument.setText(query, what);
    Variant set;
    invoke(*m_services, id, DISPATCH_METHOD, &argument, set, what);
    const DispatchPtr objects = takeDispatch(set, what);

    const std::string walk = "перебрать результат запроса «" + query + "»";
    Variant enumerator;
    invoke(*objects, DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, nullptr, enumerator,
           walk);
    IUnknown* unknown = nullptr;
    if (enumerator->vt == VT_UNKNOWN) unknown = enumerator->punkVal;
    if (enumerator->vt == VT_DISPATCH) unknown = enumerator->pdispVal;
    if (!unknown) fail(walk, DISP_E_TYPEMISMATCH);
    IEnumVARIANT* rawItems = nullptr;
    check(unknown->QueryInterface(IID_PPV_ARGS(&rawItems)), walk);
    const EnumPtr items(rawItems);

    std::vector<std::unique_ptr<ui::ManagementObject>> result;
    for (;;) {
        Variant item;
        ULONG fetched = 0;
        const HRESULT code = items->Next(1, item.get(), &fetched);
        check(code, walk);
        if (code != S_OK || fetched == 0) break;
        result.push_back(
            std::make_unique<WindowsManagementObject>(m_apartment, takeDispatch(item, walk)));
    }
    return result;
}

std::unique_ptr<ui::ManagementNamespace> WindowsManagement::bind(const std::string& moniker) {
    auto apartment = std::make_shared<ComApartment>();
    const std::wstring name = toWide(moniker);
    IDispatch* rawServices = nullptr;
    check(CoGetObject(name.c_str(), nullptr, IID_PPV_ARGS(&rawServices)),
          "получить объект «" + moniker + "»");
    DispatchPtr services(rawServices);
    return std::make_unique<WindowsManagementNamespace>(std::move(apartment), std::move(services));
}

}  // namespace utilities
