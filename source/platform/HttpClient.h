// A small HTTPS client for short text queries (the update check). It only
// fetches text: HTTPS only (also after redirects), a bounded number of
// redirects, a bounded reply size and short time-outs.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform
{
struct HttpReply
{
    bool ok = false;     // the transfer succeeded with status 200
    long status = 0;     // the HTTP status, 0 when none was received
    std::string body;    // at most the size limit
    std::string error;   // why it failed
};

struct HttpOptions
{
    std::string agent;
    long connectTimeoutSeconds = 5;
    long totalTimeoutSeconds = 10;
    long maxRedirects = 3;
    size_t maxReplyBytes = 16 * 1024;
};

class HttpClient
{
public:
    virtual ~HttpClient() = default;
    // GETs an https:// address; any other scheme fails without a transfer.
    virtual HttpReply get(const std::string& url, const HttpOptions& options) = 0;

    // The program's client (libcurl).
    static std::unique_ptr<HttpClient> create();
};

// True when the text is an https:// address with a host.
bool isHttpsUrl(const std::string& url);
// The host of an http or https address ("" when there is none).
std::string urlHost(const std::string& url);
// Percent-encodes every byte outside the unreserved set of RFC 3986.
std::string percentEncode(const std::string& text);
}
