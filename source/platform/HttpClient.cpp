#include "platform/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <curl/curl.h>

namespace platform
{
namespace
{
struct Sink
{
    std::string* body;
    size_t limit;
    bool overflow = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->limit) {
        sink->overflow = true;
        return 0; // stops the transfer
    }
    sink->body->append(data, bytes);
    return bytes;
}

class CurlClient : public HttpClient
{
public:
    HttpReply get(const std::string& url, const HttpOptions& options) override
    {
        HttpReply reply;
        if (!isHttpsUrl(url)) {
            reply.error = "only https addresses are fetched";
            return reply;
        }
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
        if (!curl) {
            reply.error = "no transfer handle";
            return reply;
        }
        Sink sink{&reply.body, options.maxReplyBytes};
        CURL* h = curl.get();
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, options.maxRedirects);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
        curl_easy_setopt(h, CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxReplyBytes));
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
        if (!options.agent.empty())
            curl_easy_setopt(h, CURLOPT_USERAGENT, options.agent.c_str());
        const CURLcode result = curl_easy_perform(h);
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
        if (sink.overflow) {
            reply.error = "the reply is too long";
            reply.body.clear();
        } else if (result != CURLE_OK) {
            reply.error = curl_easy_strerror(result);
            reply.body.clear();
        } else if (reply.status != 200) {
            reply.error = "status " + std::to_string(reply.status);
        } else {
            reply.ok = true;
        }
        return reply;
    }
};

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}
}

std::unique_ptr<HttpClient> HttpClient::create()
{
    return std::make_unique<CurlClient>();
}

std::string urlHost(const std::string& url)
{
    size_t start;
    if (startsWithNoCase(url, "https://"))
        start = 8;
    else if (startsWithNoCase(url, "http://"))
        start = 7;
    else
        return {};
    const size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos)
        return {}; // user names in an address are refused
    if (const size_t colon = authority.rfind(':'); colon != std::string::npos && authority.find(']') == std::string::npos)
        authority.resize(colon);
    std::transform(authority.begin(), authority.end(), authority.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return authority;
}

bool isHttpsUrl(const std::string& url)
{
    if (!startsWithNoCase(url, "https://"))
        return false;
    for (unsigned char c : url) {
        if (c <= ' ' || c >= 127)
            return false;
    }
    return !urlHost(url).empty();
}

std::string percentEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}
