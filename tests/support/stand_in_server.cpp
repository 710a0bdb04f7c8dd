/*
 * Runs one httplib server whose connections go through ConnectionStream, so each request can be
 * recorded byte for byte and each answer cut short, stalled, paced or replaced by a reset. Every
 * GET and POST reaches Dispatch, which records the request, takes the first Misbehaviour rule for
 * its path, then runs the first route whose method, Host and path match. A thread_local pointer
 * lets Dispatch and Record reach the stream of the connection their worker thread serves. Routes
 * are fixed before Start; requests, rules, the range switch and the stopping flag share one mutex.
 */
#include "support/stand_in_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace test {
namespace {

// Ready waits at most this long for the socket; on a timeout, reads and writes fail with -1.
constexpr int SocketTimeoutMs = 5000;
// A paced answer goes out in pieces, one every step.
constexpr std::chrono::milliseconds PaceStep{100};

// The socket side of one connection. It keeps every byte the request parser takes, so the request
// can be recorded exactly as it arrived, and it can cut the answer short or refuse to send it.
class ConnectionStream : public httplib::Stream {
  public:
    // `waitUnlessStopped` waits a while unless the server stops first; false when it stopped.
    ConnectionStream(int socket, std::function<bool(std::chrono::milliseconds)> waitUnlessStopped)
        : m_socket(socket), m_waitUnlessStopped(std::move(waitUnlessStopped)) {}

    bool is_readable() const override { return Ready(POLLIN); }
    bool is_writable() const override { return Ready(POLLOUT); }

    ssize_t read(char* data, size_t size) override {
        // The socket is read again only once every buffered byte has been handed out, at most 4096
        // bytes at a time.
        if (m_readPosition == m_buffer.size()) {
            if (!Ready(POLLIN))
                return -1;
            char chunk[4096];
            ssize_t received = ::recv(m_socket, chunk, sizeof chunk, 0);
            if (received <= 0)
                return received;
            m_buffer.assign(chunk, static_cast<size_t>(received));
            m_readPosition = 0;
        }
        size_t count = std::min(size, m_buffer.size() - m_readPosition);
        std::memcpy(data, m_buffer.data() + m_readPosition, count);
        // Each byte given to the parser is also kept, and Record later splits these bytes into the
        // head.
        m_received.append(data, count);
        m_readPosition += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* data, size_t size) override {
        if (m_reset)
            return -1;
        // Without a limit the whole write goes out; with one, Allowed keeps count of head and body
        // bytes across writes.
        size_t allowed = m_bodyLimit ? Allowed(data, size) : size;
        for (size_t sent = 0; sent < allowed;) {
            if (!Ready(POLLOUT))
                return -1;
            // With pacing of 100 bytes a step, a 250-byte write goes out as 100, 100 and 50 bytes,
            // with a pause after each.
            size_t piece = m_pace ? std::min(allowed - sent, m_pace) : allowed - sent;
            ssize_t written = ::send(m_socket, data + sent, piece, MSG_NOSIGNAL);
            if (written <= 0)
                return -1;
            sent += static_cast<size_t>(written);
            if (m_pace)
                std::this_thread::sleep_for(PaceStep);
        }
        // Only a write sent in full reports success; one that reached the limit first stalls if
        // asked, then fails.
        if (allowed == size)
            return static_cast<ssize_t>(size);
        if (m_stallAtLimit)
            WaitForHangUp();
        // A failed write makes the server give up the connection, which cuts the body short.
        return -1;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        Address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        Address(::getsockname, ip, port);
    }
    socket_t socket() const override { return m_socket; }

    const std::string& Received() const { return m_received; }
    // The body of a request that the parser leaves unread (it reads none for a GET).
    std::string ReadBody(size_t length) {
        std::string body(length, '\0');
        size_t done = 0;
        while (done < length) {
            ssize_t count = read(body.data() + done, length - done);
            if (count <= 0)
                break;
            done += static_cast<size_t>(count);
        }
        // A read that ends early on a close, an error or a 5-second silence leaves the body
        // shorter than announced.
        body.resize(done);
        return body;
    }
    void Reset() { m_reset = true; }
    bool IsReset() const { return m_reset; }
    void TruncateBodyAt(size_t count) { m_bodyLimit = count; }
    void StallBodyAt(size_t count) {
        m_bodyLimit = count;
        m_stallAtLimit = true;
    }
    // From now on at most this many bytes a second, a step at a time.
    void Pace(size_t bytesPerSecond) {
        // At 1000 bytes a second this is 100 bytes each 100 ms step; 5 bytes a second would round
        // to 0, so at least 1 byte goes out each step.
        m_pace = std::max<size_t>(1, bytesPerSecond * PaceStep.count() / 1000);
    }

  private:
    bool Ready(short events) const {
        pollfd entry{m_socket, events, 0};
        return ::poll(&entry, 1, SocketTimeoutMs) > 0;
    }

    // Until the client has closed its end of the connection, or the server stops.
    void WaitForHangUp() {
        constexpr std::chrono::milliseconds Step{50};
        for (;;) {
            pollfd entry{m_socket, POLLIN | POLLRDHUP, 0};
            char byte;
            // With nothing to report, poll returns 0 and the wait goes on. A hang-up or error flag
            // ends it, and so does a peek that finds end of stream or an error, but data the
            // client still sends does not.
            if (::poll(&entry, 1, 0) != 0 && ((entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0 ||
                                              ::recv(m_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0))
                return;
            // A stopping server ends the wait, so Stop is not held up by a client that never hangs
            // up.
            if (!m_waitUnlessStopped(Step))
                return;
        }
    }

    // How much of this write may go out: all of the status line and headers, and the body up to
    // the truncation or stall point.
    size_t Allowed(const char* data, size_t size) {
        size_t headPart = 0;
        if (!m_headSent) {
            // The last three bytes of earlier writes go in front, so a "\r\n\r\n" split across
            // writes is still found.
            std::string seen = m_headTail + std::string(data, size);
            auto end = seen.find("\r\n\r\n");
            if (end == std::string::npos) {
                m_headTail = seen.substr(seen.size() - std::min<size_t>(3, seen.size()));
                return size;
            }
            // Only this write's bytes up to the empty line count: with a kept tail "\r\n\r" and a
            // write that starts "\n", end is 0 and headPart is 0 + 4 - 3 = 1.
            headPart = end + 4 - m_headTail.size();
            m_headSent = true;
        }
        size_t bodyPart = size - headPart;
        // Room is the limit less the body bytes already sent, never below 0; a limit of 10 with 8
        // sent leaves 2 for this write.
        size_t room = *m_bodyLimit - std::min(*m_bodyLimit, m_bodySent);
        size_t bodyAllowed = std::min(bodyPart, room);
        m_bodySent += bodyAllowed;
        return headPart + bodyAllowed;
    }

    template <typename Query> void Address(Query query, std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        // If the query fails or the address is not IPv4, the results stay an empty ip and port -1.
        ip.clear();
        port = -1;
        if (query(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            address.ss_family != AF_INET)
            return;
        auto* inet = reinterpret_cast<sockaddr_in*>(&address);
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &inet->sin_addr, text, sizeof text);
        ip = text;
        port = ntohs(inet->sin_port);
    }

    int m_socket;
    std::function<bool(std::chrono::milliseconds)> m_waitUnlessStopped;
    std::string m_buffer;
    size_t m_readPosition = 0;
    std::string m_received;
    bool m_reset = false;
    std::optional<size_t> m_bodyLimit; // body bytes that go out
    bool m_stallAtLimit = false;       // at the limit the connection stays open, else it closes
    bool m_headSent = false;
    std::string m_headTail;
    size_t m_bodySent = 0;
    size_t m_pace = 0; // bytes a step; 0: as fast as the socket takes them
};

// The connection that the current worker thread serves; the handlers run on that thread.
thread_local ConnectionStream* t_connection = nullptr;

std::string RegexEscape(const std::string& text) {
    // Each character with a meaning in a regular expression gets a backslash, so AddFile's "/a.b"
    // becomes "/a\.b" and matches only itself.
    static const std::string special = R"(\^$.|?*+()[]{}/)";
    std::string escaped;
    for (char c : text) {
        if (special.find(c) != std::string::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string HostWithoutPort(const std::string& host) {
    auto colon = host.rfind(':');
    return colon == std::string::npos ? host : host.substr(0, colon);
}

RecordedRequest Record(const httplib::Request& request) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.target = request.target;
    recorded.host = request.get_header_value("Host");
    recorded.body = request.body;
    size_t announced = request.get_header_value<uint64_t>("Content-Length");
    // A body the parser left unread but Content-Length announced is read here so it reaches the
    // record; without a current connection the body stays as parsed.
    if (recorded.body.empty() && announced > 0 && t_connection)
        recorded.body = t_connection->ReadBody(announced);
    std::string received = t_connection ? t_connection->Received() : std::string();
    auto end = received.find("\r\n\r\n");
    // The head is the bytes up to and including the empty line; if no empty line has arrived,
    // everything received is kept.
    recorded.head = end == std::string::npos ? received : received.substr(0, end + 4);
    size_t position = recorded.head.find("\r\n");
    while (position != std::string::npos) {
        size_t next = recorded.head.find("\r\n", position + 2);
        // Starting after the request line, each stretch up to the next CRLF is one header line;
        // two CRLFs in a row mark the empty line and end the list.
        if (next == std::string::npos || next == position + 2)
            break;
        recorded.headerLines.push_back(recorded.head.substr(position + 2, next - position - 2));
        position = next;
    }
    return recorded;
}

// Parses "bytes=first-last", "bytes=first-" and "bytes=-suffix" against a body of `size` bytes.
// nullopt: no usable single range (the whole body is sent); {1, 0}: not satisfiable.
std::optional<std::pair<size_t, size_t>> RequestedRange(const std::string& header, size_t size) {
    const std::string prefix = "bytes=";
    // Only a single range is served: a header without the prefix, or with a comma, gets the whole
    // body.
    if (header.rfind(prefix, 0) != 0 || header.find(',') != std::string::npos)
        return std::nullopt;
    std::string range = header.substr(prefix.size());
    auto dash = range.find('-');
    if (dash == std::string::npos)
        return std::nullopt;
    std::string first = range.substr(0, dash), last = range.substr(dash + 1);
    try {
        if (first.empty()) {
            size_t suffix = std::stoull(last);
            // On 1000 bytes, "bytes=-500" gives 500-999 and "-5000" gives all of 0-999; a zero
            // suffix or an empty body cannot be satisfied.
            if (suffix == 0 || size == 0)
                return std::make_pair(size_t{1}, size_t{0});
            return std::make_pair(size - std::min(suffix, size), size - 1);
        }
        size_t from = std::stoull(first);
        size_t to = last.empty() ? size - 1 : std::min<size_t>(std::stoull(last), size - 1);
        // A start at or past the end, as on an empty body, or an end before the start cannot be
        // satisfied.
        if (from >= size || to < from)
            return std::make_pair(size_t{1}, size_t{0});
        return std::make_pair(from, to);
    } catch (const std::exception&) {
        // stoull throws on text that is not a number or is out of range, and such a header gets
        // the whole body.
        return std::nullopt;
    }
}

} // namespace

// httplib's server with its connection handling replaced: one request per connection, read and
// answered through a ConnectionStream.
class StandInServer::RecordingServer : public httplib::Server {
  public:
    explicit RecordingServer(StandInServer& owner) : m_owner(owner) {}

  private:
    bool process_and_close_socket(socket_t socket) override {
        ConnectionStream stream(
            socket, [this](std::chrono::milliseconds step) { return m_owner.WaitUnlessStopped(step); });
        // Handlers reached from process_request run on this thread, so they find this stream
        // through t_connection; it is cleared before the stream goes out of scope.
        t_connection = &stream;
        bool closed = false;
        // Byte ranges are the stand-in's own business (ServeBytes); httplib would cut the answer again.
        bool served =
            process_request(stream, true, closed, [](httplib::Request& request) { request.ranges.clear(); });
        t_connection = nullptr;
        if (stream.IsReset()) {
            // Closing with a zero linger time sends a reset instead of an orderly end.
            linger abort{1, 0};
            ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        } else {
            ::shutdown(socket, SHUT_RDWR);
        }
        ::close(socket);
        return served;
    }

    StandInServer& m_owner;
};

StandInServer::StandInServer() : m_server(std::make_unique<RecordingServer>(*this)) {
    // Every GET and POST, whatever its path, goes to Dispatch, which does its own routing by Host
    // and path and also lets HEAD use GET routes.
    auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
        Dispatch(request, response);
    };
    m_server->Get(".*", dispatch);
    m_server->Post(".*", dispatch);
}

StandInServer::~StandInServer() {
    Stop();
}

void StandInServer::Get(const std::string& hostPattern, const std::string& pathPattern, Handler handler) {
    AddRoute("GET", hostPattern, pathPattern, std::move(handler));
}

void StandInServer::Post(const std::string& hostPattern, const std::string& pathPattern, Handler handler) {
    AddRoute("POST", hostPattern, pathPattern, std::move(handler));
}

void StandInServer::AddRoute(const std::string& method, const std::string& hostPattern,
                             const std::string& pathPattern, Handler handler) {
    // Dispatch reads m_routes on worker threads without the mutex, so the list must not change
    // once listening has started.
    if (m_listening.Started())
        throw std::logic_error("routes are added before the stand-in server starts");
    // An empty host pattern sets anyHost so Dispatch skips the host match; only the host pattern
    // ignores case.
    m_routes.push_back(Route{method, std::regex(hostPattern, std::regex::icase), hostPattern.empty(),
                             std::regex(pathPattern), std::move(handler)});
}

void StandInServer::Add(StandInService& service) {
    service.Register(*this);
}

void StandInServer::AddFile(const std::string& hostPattern, const std::string& path,
                            const std::string& filePath) {
    Get(hostPattern, RegexEscape(path),
        [this, filePath](const httplib::Request& request, httplib::Response& response) {
            // The file is opened anew on each request, so changes made after AddFile are served; a
            // file that cannot be opened gives 404 with no body.
            std::ifstream file(filePath, std::ios::binary);
            if (!file) {
                response.status = 404;
                return;
            }
            std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            ServeBytes(request, response, bytes);
        });
}

void StandInServer::Start(int port) {
    m_port = m_listening.Start(*m_server, port, CPPHTTPLIB_THREAD_POOL_COUNT);
}

void StandInServer::Stop() {
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the mutex before the notify, so every waiter either sees it or is
        // woken; this ends delays and stalls, so m_listening.Stop is not held up by them.
        m_stopping = true;
    }
    m_stopped.notify_all();
    m_listening.Stop();
}

int StandInServer::Port() const {
    return m_port;
}

std::string StandInServer::HostAndPort(const std::string& host) const {
    return host + ":" + std::to_string(m_port);
}

std::string StandInServer::Url(const std::string& path, const std::string& host) const {
    return "http://" + HostAndPort(host) + path;
}

std::vector<RecordedRequest> StandInServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void StandInServer::ClearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void StandInServer::Misbehave(const std::string& pathPrefix, const Misbehaviour& how) {
    std::lock_guard lock(m_mutex);
    m_rules.push_back(Rule{pathPrefix, how});
}

void StandInServer::BehaveNormally() {
    std::lock_guard lock(m_mutex);
    m_rules.clear();
}

void StandInServer::IgnoreRanges(bool ignore) {
    std::lock_guard lock(m_mutex);
    m_ignoreRanges = ignore;
}

bool StandInServer::WaitUnlessStopped(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_mutex);
    // With a predicate, wait_for returns the predicate's value, so the result is true only when
    // the whole duration passed without a stop.
    return !m_stopped.wait_for(lock, duration, [this] { return m_stopping; });
}

std::optional<Misbehaviour> StandInServer::TakeMisbehaviour(const std::string& path) {
    std::lock_guard lock(m_mutex);
    for (auto rule = m_rules.begin(); rule != m_rules.end(); ++rule) {
        // Rules are tried in the order they were added, and the first whose prefix begins the path
        // wins.
        if (path.rfind(rule->pathPrefix, 0) != 0)
            continue;
        Misbehaviour how = rule->how;
        // With times 0 the rule stays; with times 2 it serves two requests, and the second brings
        // the count to 0 and erases it.
        if (rule->how.times > 0 && --rule->how.times == 0)
            m_rules.erase(rule);
        return how;
    }
    return std::nullopt;
}

void StandInServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
    {
        std::lock_guard lock(m_mutex);
        // Every request is recorded first, including those that are later delayed, reset or
        // answered 404.
        m_requests.push_back(Record(request));
    }
    std::optional<Misbehaviour> how = TakeMisbehaviour(request.path);
    // A delay cut short by Stop answers 503 without running any route.
    if (how && how->delay.count() > 0 && !WaitUnlessStopped(how->delay)) {
        response.status = 503;
        return;
    }
    if (how && how->resetConnection && t_connection) {
        // No route runs; the stream refuses every write, and the socket closes with a reset.
        t_connection->Reset();
        return;
    }

    std::string host = HostWithoutPort(request.get_header_value("Host"));
    bool routed = false;
    for (const Route& route : m_routes) {
        if (route.method != request.method && !(route.method == "GET" && request.method == "HEAD"))
            continue;
        if (!route.anyHost && !std::regex_match(host, route.host))
            continue;
        // The request is const, so a copy carries the path groups to the handler; regex_match
        // requires the whole path to match.
        httplib::Request matched = request;
        if (!std::regex_match(matched.path, matched.matches, route.path))
            continue;
        route.handler(matched, response);
        routed = true;
        break;
    }
    if (!routed)
        response.status = 404;

    // The override comes after the handler, so the handler's body still goes out with the chosen
    // status.
    if (how && how->status != 0)
        response.status = how->status;
    // These act on the writes that carry the answer out after Dispatch returns.
    if (how && how->truncateBodyAt && t_connection)
        t_connection->TruncateBodyAt(*how->truncateBodyAt);
    if (how && how->stallBodyAt && t_connection)
        t_connection->StallBodyAt(*how->stallBodyAt);
    if (how && how->bytesPerSecond > 0 && t_connection)
        t_connection->Pace(how->bytesPerSecond);
}

void StandInServer::ServeBytes(const httplib::Request& request, httplib::Response& response,
                               const std::string& bytes, const std::string& contentType) const {
    bool ignoreRanges;
    {
        std::lock_guard lock(m_mutex);
        ignoreRanges = m_ignoreRanges;
    }
    auto range =
        ignoreRanges ? std::nullopt : RequestedRange(request.get_header_value("Range"), bytes.size());
    response.set_header("Accept-Ranges", ignoreRanges ? "none" : "bytes");
    if (!range) {
        response.status = 200;
        response.set_content(bytes, contentType);
        return;
    }
    auto [from, to] = *range;
    // RequestedRange marks an unsatisfiable range as {1, 0}; the 416 answer names only the full
    // size.
    if (from > to) {
        response.status = 416;
        response.set_header("Content-Range", "bytes */" + std::to_string(bytes.size()));
        return;
    }
    response.status = 206;
    response.set_header("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(to) + "/" +
                                             std::to_string(bytes.size()));
    response.set_content(bytes.substr(from, to - from + 1), contentType);
}

} // namespace test
