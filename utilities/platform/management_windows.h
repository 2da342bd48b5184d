// The management service on Windows, late-bound through COM automation: a moniker bound
// with CoGetObject, its ExecQuery, and methods called by name on the objects returned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/platform_layers.h"

// Declared here so that this header does not bring the Windows headers to its users.
struct IDispatch;

namespace utilities {

// Keeps COM initialised on the thread while objects obtained through it are alive.
class ComApartment;

// Releases the reference an automation object pointer owns.
struct DispatchRelease {
    void operator()(IDispatch* object) const;
};
using DispatchPtr = std::unique_ptr<IDispatch, DispatchRelease>;

// All objects of the layer belong to the thread that bound the moniker.
class WindowsManagementObject : public ui::ManagementObject {
public:
    WindowsManagementObject(std::shared_ptr<ComApartment> apartment, DispatchPtr object);
    ~WindowsManagementObject() override;

    std::unique_ptr<ui::PendingCall> call(const std::string& method, ui::CallDone done) override;
    // The property as text ("" when it is empty or null).
    std::string property(const std::string& name);

private:
    // Declared before the object so that COM outlives the reference.
    std::shared_ptr<ComApartment> m_apartment;
    DispatchPtr m_object;
};

class WindowsManagementNamespace : public ui::ManagementNamespace {
public:
    WindowsManagementNamespace(std::shared_ptr<ComApartment> apartment, DispatchPtr services);
    ~WindowsManagementNamespace() override;

    std::vector<std::unique_ptr<ui::ManagementObject>> execQuery(const std::string& query) override;

private:
    std::shared_ptr<ComApartment> m_apartment;
    DispatchPtr m_services;
};

class WindowsManagement : public ui::Management {
public:
    // Initialises COM on the calling thread (single-threaded apartment, unless the thread
    // already chose the multithreaded one) for as long as what it returns lives.
    std::unique_ptr<ui::ManagementNamespace> bind(const std::string& moniker) override;
};

}  // namespace utilities
