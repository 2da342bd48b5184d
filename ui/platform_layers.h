// The two operating-system interfaces that the utilities reach by strings and names only:
// the media control command interface and the management service. Plain C++, so that the
// platform layers of every system implement them without Qt.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// String commands of the media control interface ("Open ... Alias ...", "Set ... Door Open").
class MediaControl {
public:
    virtual ~MediaControl() = default;
    // 0 when the command was carried out, else the layer's error code. Never throws and
    // never shows anything: callers that only act on the system ignore the code.
    virtual int send(const std::string& command) = 0;
};

// The management service, late-bound: bind a moniker, run a query, call a method by name
// on each object it returns. A failure known at once raises RuntimeError with a readable
// description; one that the system answers later is handed to the call's `done`.

// A method call whose outcome has not come yet. Destroying it drops the outcome: `done`
// is never called afterwards.
class PendingCall {
public:
    virtual ~PendingCall() = default;
};

// The outcome of a method call: "" when the system took the request, else the description
// of its refusal or failure. Called on the user-interface thread, from the event loop.
using CallDone = std::function<void(const std::string& failure)>;

class ManagementObject {
public:
    virtual ~ManagementObject() = default;
    // A method without arguments; what it returns is dropped. A layer that knows the outcome
    // at once calls `done` before returning and returns nullptr; otherwise the returned call
    // is pending, and the program goes on running until the system answers.
    virtual std::unique_ptr<PendingCall> call(const std::string& method, CallDone done) = 0;
};

class ManagementNamespace {
public:
    virtual ~ManagementNamespace() = default;
    // The returned objects, in the collection's order.
    virtual std::vector<std::unique_ptr<ManagementObject>> execQuery(const std::string& query) = 0;
};

class Management {
public:
    virtual ~Management() = default;
    virtual std::unique_ptr<ManagementNamespace> bind(const std::string& moniker) = 0;
};

}  // namespace ui
