#include "platform/InstanceChannel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/ipc.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

namespace platform
{
namespace
{
constexpr size_t kMaxPathBytes = 4095;
constexpr const char* kAccepted = "accepted";

bool makePrivateFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(folder);
}

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// A socket path must fit the address record, with its terminating zero.
bool fitsSocketAddress(const std::string& folder)
{
    return instanceSocketPath(folder).size() < sizeof(sockaddr_un{}.sun_path);
}

class ServerConnection : public wxConnection
{
public:
    explicit ServerConnection(std::shared_ptr<InstanceServer::Receiver> receiver) : mReceiver(std::move(receiver)) {}

    const void* OnRequest(const wxString& topic, const wxString& item, size_t* size, wxIPCFormat) override
    {
        mAnswer = "refused";
        const wxScopedCharBuffer bytes = item.utf8_str();
        if (topic == InstanceServer::kTopic && bytes.length() <= kMaxPathBytes && *mReceiver) {
            const std::string path(bytes.data(), bytes.length());
            if ((*mReceiver)(path))
                mAnswer = kAccepted;
        }
        if (size)
            *size = mAnswer.size() + 1;
        return mAnswer.c_str();
    }

private:
    std::shared_ptr<InstanceServer::Receiver> mReceiver;
    std::string mAnswer;
};
}

bool isPrivateFolder(const std::string& folder)
{
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

std::string privateRuntimeFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        const std::string folder = withSlash(runtime) + "quorvane";
        if (makePrivateFolder(folder) && fitsSocketAddress(withSlash(folder)))
            return withSlash(folder);
    }
    const std::string folder = "/tmp/quorvane-" + std::to_string(::getuid());
    if (makePrivateFolder(folder) && fitsSocketAddress(withSlash(folder)))
        return withSlash(folder);
    return {};
}

std::string instanceLockName()
{
    return "quorvane-" + std::to_string(::getuid()) + ".lock";
}

std::string instanceSocketPath(const std::string& runtimeFolder)
{
    return withSlash(runtimeFolder) + "instance.sock";
}

// ---- lock ------------------------------------------------------------------------------

InstanceLock::InstanceLock(const std::string& runtimeFolder) : mChecker(std::make_unique<wxSingleInstanceChecker>())
{
    if (!mChecker->Create(instanceLockName(), wxString::FromUTF8(runtimeFolder)))
        mChecker.reset();
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::isAnotherRunning() const
{
    return mChecker && mChecker->IsAnotherRunning();
}

// ---- server ----------------------------------------------------------------------------

class InstanceServer::Server : public wxServer
{
public:
    explicit Server(Receiver receiver) : mReceiver(std::make_shared<Receiver>(std::move(receiver))) {}

    wxConnectionBase* OnAcceptConnection(const wxString& topic) override
    {
        if (topic != kTopic)
            return nullptr;
        return new ServerConnection(mReceiver);
    }

private:
    std::shared_ptr<Receiver> mReceiver;
};

InstanceServer::InstanceServer() = default;

InstanceServer::~InstanceServer()
{
    stop();
}

bool InstanceServer::start(const std::string& socketPath, Receiver receiver)
{
    stop();
    auto server = std::make_unique<Server>(std::move(receiver));
    if (!server->Create(wxString::FromUTF8(socketPath)))
        return false;
    mServer = std::move(server);
    return true;
}

void InstanceServer::stop()
{
    mServer.reset();
}

bool InstanceServer::isRunning() const
{
    return mServer != nullptr;
}

// ---- client ----------------------------------------------------------------------------

bool sendToRunningInstance(const std::string& socketPath, const std::string& path)
{
    if (path.empty() || path.size() > kMaxPathBytes)
        return false;
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection(
        client.MakeConnection("localhost", wxString::FromUTF8(socketPath), InstanceServer::kTopic));
    if (!connection)
        return false;
    size_t size = 0;
    const void* answer = connection->Request(wxString::FromUTF8(path), &size, wxIPC_TEXT);
    const bool accepted = answer != nullptr && size >= std::strlen(kAccepted) &&
                          std::memcmp(answer, kAccepted, std::strlen(kAccepted)) == 0;
    connection->Disconnect();
    return accepted;
}
}
