#pragma once

// One in-process HTTP server on 127.0.0.1 that plays the outside parties the program talks to. Each
// party is a StandInService that adds its routes before the server starts; routes are told apart by
// the Host header as well as by the path, since curl sends every "*.localhost" name to 127.0.0.1.
// The server records each request as it arrived and can misbehave on request.

#include "support/listening_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace test {

struct RecordedRequest {
    std::string method;
    std::string target; // path with query, as on the request line
    std::string host;   // the Host header
    // The request line and every header line exactly as received, each with its CRLF, then the
    // empty line.
    std::string head;
    std::vector<std::string> headerLines; // without the request line and the line ends
    std::string body;
};

struct Misbehaviour {
    int status = 0; // not 0: answer with this status code instead
    // Announce the whole body but send only this many bytes of it, then close.
    std::optional<std::size_t> truncateBodyAt{};
    // Announce the whole body but send only this many bytes of it, then nothing more, keeping the
    // connection open until the client hangs up (or the server stops).
    std::optional<std::size_t> stallBodyAt{};
    bool resetConnection = false;       // answer nothing and drop the connection with a TCP reset
    std::chrono::milliseconds delay{0}; // wait before answering; stopping the server ends the wait
    std::size_t bytesPerSecond = 0;     // not 0: send the answer no faster than this
    int times = 0;                      // 0: every matching request; otherwise only the next `times`
};

class StandInServer;

class StandInService {
  public:
    virtual ~StandInService() = default;
    // Adds the service's routes; called once, before the server starts.
    virtual void Register(StandInServer& server) = 0;
};

class StandInServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    StandInServer();
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // Routes, added before Start(). `hostPattern` is a regular expression for the Host header without
    // its port, case ignored ("" for any host); `pathPattern` one for the whole path, whose groups
    // reach the handler as request.matches. The first route that matches answers; none: 404.
    void Get(const std::string& hostPattern, const std::string& pathPattern, Handler handler);
    void Post(const std::string& hostPattern, const std::string& pathPattern, Handler handler);
    void Add(StandInService& service);
    // A file served with byte ranges (see ServeBytes); read when requested.
    void AddFile(const std::string& hostPattern, const std::string& path, const std::string& filePath);

    // Listens on 127.0.0.1 at `port` (0: a free one), on a thread of its own; returns once the
    // server's worker threads all exist.
    void Start(int port = 0);
    void Stop();
    int Port() const;
    // "host:port", the form a Host header and a setting such as CloudDiskHost take.
    std::string HostAndPort(const std::string& host = "127.0.0.1") const;
    // "http://host:port" + path.
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;

    std::vector<RecordedRequest> Requests() const;
    void ClearRequests();

    // Requests whose path begins with `pathPrefix` misbehave as told until BehaveNormally().
    void Misbehave(const std::string& pathPrefix, const Misbehaviour& how);
    void BehaveNormally();
    // Range requests are answered with the whole body and 200 while this is on.
    void IgnoreRanges(bool ignore);

    // The whole body, or with one "Range: bytes=first-last" (or "first-", or "-suffix") request header
    // the slice with 206 and Content-Range; 416 for a range outside the body.
    void ServeBytes(const httplib::Request& request, httplib::Response& response, const std::string& bytes,
                    const std::string& contentType = "application/octet-stream") const;

    // Waits unless the server stops first; false when it stopped. For handlers that reply slowly.
    bool WaitUnlessStopped(std::chrono::milliseconds duration);

  private:
    struct Route {
        std::string method;
        std::regex host;
        bool anyHost;
        std::regex path;
        Handler handler;
    };
    struct Rule {
        std::string pathPrefix;
        Misbehaviour how;
    };
    class RecordingServer;

    void AddRoute(const std::string& method, const std::string& hostPattern, const std::string& pathPattern,
                  Handler handler);
    void Dispatch(const httplib::Request& request, httplib::Response& response);
    std::optional<Misbehaviour> TakeMisbehaviour(const std::string& path);

    std::unique_ptr<RecordingServer> m_server;
    ListeningThread m_listening;
    int m_port = 0;
    std::vector<Route> m_routes;

    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::vector<RecordedRequest> m_requests;
    std::vector<Rule> m_rules;
    bool m_ignoreRanges = false;
};

} // namespace test
