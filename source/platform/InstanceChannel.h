// One running program per user: a lock file that tells a second start that
// the program already runs, and a local channel over which the second start
// hands its file to the running program. Both live in a folder that only the
// user can enter (the runtime folder $XDG_RUNTIME_DIR/quorvane, else
// /tmp/quorvane-<uid>, mode 0700); the channel is a Unix-domain socket there.
#pragma once

#include <functional>
#include <memory>
#include <string>

class wxSingleInstanceChecker;

namespace platform
{
// The user's private runtime folder for the lock and the socket, ending in
// '/', created when missing; "" when no folder can be made that only the
// user owns and enters (a folder that exists with other rights or another
// owner is refused, never changed).
std::string privateRuntimeFolder();
// Whether the folder is a real folder (not a link) owned by this user with
// no rights for group or others.
bool isPrivateFolder(const std::string& folder);

// The lock and socket names in the runtime folder.
std::string instanceLockName();
std::string instanceSocketPath(const std::string& runtimeFolder);

// The lock held while this program runs.
class InstanceLock
{
public:
    // Takes (or finds taken) the lock in the folder.
    explicit InstanceLock(const std::string& runtimeFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Another process of this user holds the lock.
    bool isAnotherRunning() const;

private:
    std::unique_ptr<wxSingleInstanceChecker> mChecker;
};

// The running program's end of the channel. Each path it receives is passed
// to the receiver, which answers whether it accepted it; the receiver runs
// on the UI thread from the event loop.
class InstanceServer
{
public:
    using Receiver = std::function<bool(const std::string& path)>;
    static constexpr const char* kTopic = "open";

    InstanceServer();
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Listens on the socket (a stale socket file of the same name is
    // replaced); false when it cannot.
    bool start(const std::string& socketPath, Receiver receiver);
    void stop();
    bool isRunning() const;

private:
    class Server;
    std::unique_ptr<Server> mServer;
};

// The second start's end: hands the path to the program listening on the
// socket. True only when that program accepted it.
bool sendToRunningInstance(const std::string& socketPath, const std::string& path);
}
