#include "platform/net/download_transfer.h"

#include "platform/net/byte_ranges.h"
#include "platform/net/curl_common.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::download {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int MaxConnections = 16;
// Tries in a row without progress before a range, and with it the task, fails.
constexpr int MaxFailures = 4;
constexpr auto FirstPause = 200ms;
// Ranges smaller than this are not worth a connection of their own, nor is a smaller part of a range
// worth taking over.
constexpr long long MinRange = 64 * 1024;
// A try makes progress when it brings at least this much, or the rest of its range. A server that
// sends a few bytes on every try and then stalls would otherwise keep a download going for hours.
constexpr long long MinProgress = 64 * 1024;
// Bytes per second below which a connection counts as stalled: one that stays below it for the
// receive time-out is given up, so that a connection that trickles ends its try as a silent one does.
constexpr curl_off_t MinRate = 1024;
// How much curl takes from the socket at a time: its largest receive buffer, since a download is
// bulk transfer. The task's ReceiveSize is a value of the task record, not a buffer size.
constexpr long ReceiveBuffer = 512 * 1024;
// A request's rate is taken once bytes have come in for this long; before that the last one counts.
constexpr auto RateWindow = 100ms;

struct Range {
    ByteRange bytes;
    int failures = 0; // tries in a row without progress
    Clock::time_point retryAt{};
    bool taken = false; // a connection is fetching it
};

class Transfer;

// One of the task's connections: it fetches one range after another with its own easy handle, which
// curl gives back the same server connection while the server keeps it open.
struct Connection {
    Transfer* m_owner = nullptr;
    CURL* m_easy = nullptr;
    bool m_busy = false;
    std::size_t m_range = 0;

    // The response being read; only the last response of a request (after redirects) counts.
    std::string m_contentRange;
    bool m_chunked = false;
    bool m_checked = false; // its status and headers have been judged
    bool m_accepted = false;
    bool m_permanent = false; // an answer that another try would not change
    bool m_retryAtOnce = false;
    bool m_writeFailed = false;

    // The request's progress, for its rate and for telling a try that brought bytes.
    long long m_firstNext = 0; // the range's next byte when the request began
    Clock::time_point m_firstByteAt{};
    long long m_bytes = 0;
    double m_rate = 0; // bytes per second of its last measured request; 0 while unknown

    void BeginRequest(std::size_t range, long long next) {
        m_range = range;
        m_contentRange.clear();
        m_chunked = m_checked = m_accepted = m_permanent = m_retryAtOnce = m_writeFailed = false;
        m_firstNext = next;
        m_bytes = 0;
    }

    void Wrote(std::size_t count, Clock::time_point now) {
        if (m_bytes == 0)
            m_firstByteAt = now;
        m_bytes += static_cast<long long>(count);
    }

    double Rate(Clock::time_point now) const {
        std::chrono::duration<double> elapsed = now - m_firstByteAt;
        if (m_bytes > 0 && elapsed >= RateWindow)
            return static_cast<double>(m_bytes) / elapsed.count();
        return m_rate;
    }
};

// "bytes first-last/total" -> first and total (-1 for "*").
bool ParseContentRange(const std::string& value, long long& first, long long& total) {
    long long last = 0;
    char size[32] = {};
    if (std::sscanf(value.c_str(), "bytes %lld-%lld/%31s", &first, &last, size) != 3 || first < 0 ||
        last < first)
        return false;
    if (std::string(size) == "*") {
        total = -1;
        return true;
    }
    char* end = nullptr;
    errno = 0;
    total = std::strtoll(size, &end, 10);
    return errno == 0 && *end == '\0' && last < total;
}

bool IsPermanent(long status) {
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

class Transfer {
  public:
    Transfer(const TransferOptions& options, PartFile& file, TransferProgress& progress);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    TransferResult Run(const std::function<void(long long)>& onTotalSize);

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

  private:
    enum class Mode { Probe, Ranged, Whole };

    void AddConnection(int count);
    void StartDue(Clock::time_point now);
    std::optional<std::size_t> DueRange(Clock::time_point now) const;
    std::optional<std::size_t> TakeOver(const Connection& taker, Clock::time_point now);
    bool Start(Connection& connection, std::size_t range);
    void Finish(Connection& connection, CURLcode result);
    bool Check(Connection& connection);
    bool CheckProbe(Connection& connection, long status, long long length, long version);
    bool HasRoomFor(long long total, Connection& connection);
    void Divide(long long total);
    std::size_t Write(Connection& connection, const char* data, std::size_t size);
    bool AllComplete() const;

    const TransferOptions& m_options;
    PartFile& m_file;
    TransferProgress& m_progress;
    CURLM* m_multi;
    std::vector<Range> m_ranges;
    std::vector<std::unique_ptr<Connection>> m_connections;
    Mode m_mode = Mode::Probe;
    bool m_probeWithoutRange = false; // the server refused "bytes=0-" (an empty file)
    long long m_total = -1;
    bool m_totalToReport = false;
    bool m_failed = false;
};

Transfer::Transfer(const TransferOptions& options, PartFile& file, TransferProgress& progress)
    : m_options(options), m_file(file), m_progress(progress), m_multi(curl_multi_init()) {
    m_ranges.push_back(Range{});
    const int count = std::clamp(options.connections, 1, MaxConnections);
    for (int i = 0; i < count && !m_failed; ++i)
        AddConnection(count);
}

Transfer::~Transfer() {
    for (auto& connection : m_connections) {
        if (connection->m_busy)
            curl_multi_remove_handle(m_multi, connection->m_easy);
        curl_easy_cleanup(connection->m_easy);
    }
    curl_multi_cleanup(m_multi);
}

void Transfer::AddConnection(int count) {
    auto connection = std::make_unique<Connection>();
    connection->m_owner = this;
    connection->m_easy = curl_easy_init();
    CURL* easy = connection->m_easy;
    if (!easy) {
        m_failed = true;
        return;
    }
    curl_common::SetCommonOptions(easy, m_options.url, m_options.proxy);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, connection.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, connection.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, connection.get());
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, ReceiveBuffer);
    if (!m_options.referer.empty())
        curl_easy_setopt(easy, CURLOPT_REFERER, m_options.referer.c_str());
    if (m_options.connectTimeout > 0ms)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(m_options.connectTimeout.count()));
    // A connection's part of the task's speed limit; 0: none.
    const curl_off_t share =
        m_options.speedLimit > 0 ? std::max<curl_off_t>(1, m_options.speedLimit / count) : 0;
    if (share > 0)
        curl_easy_setopt(easy, CURLOPT_MAX_RECV_SPEED_LARGE, share);
    if (m_options.receiveTimeout > 0ms) {
        // curl measures the time in whole seconds. A speed limit below the least rate lowers it, so
        // that a connection held to its share is never taken for a stalled one.
        long seconds = static_cast<long>((m_options.receiveTimeout.count() + 999) / 1000);
        curl_off_t least = share > 0 ? std::clamp<curl_off_t>(share / 2, 1, MinRate) : MinRate;
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(least));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
    }
    m_connections.push_back(std::move(connection));
}

TransferResult Transfer::Run(const std::function<void(long long)>& onTotalSize) {
    if (!m_multi || m_failed)
        return TransferResult::Failed;
    while (!m_progress.stop) {
        StartDue(Clock::now());
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            Connection* connection = nullptr;
            if (message->msg == CURLMSG_DONE &&
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &connection) == CURLE_OK &&
                connection)
                Finish(*connection, message->data.result);
        }
        if (m_totalToReport && !m_progress.stop) {
            m_totalToReport = false;
            onTotalSize(m_total);
        }
        if (m_failed)
            return TransferResult::Failed;
        if (AllComplete())
            return m_file.Size() == m_total ? TransferResult::Complete : TransferResult::Failed;
        curl_multi_poll(m_multi, nullptr, 0, 50, nullptr);
    }
    return TransferResult::Stopped;
}

bool Transfer::AllComplete() const {
    return std::all_of(m_ranges.begin(), m_ranges.end(),
                       [](const Range& range) { return range.bytes.Complete() && !range.taken; });
}

// Every idle connection takes a range that is due, or else, once the file is divided, part of a
// running one. Until the first answer has told the mode, and without ranges, one connection works.
void Transfer::StartDue(Clock::time_point now) {
    for (auto& connection : m_connections) {
        if (connection->m_busy)
            continue;
        std::optional<std::size_t> range = DueRange(now);
        if (!range && m_mode == Mode::Ranged)
            range = TakeOver(*connection, now);
        if (!range || !Start(*connection, *range))
            return;
    }
}

std::optional<std::size_t> Transfer::DueRange(Clock::time_point now) const {
    for (std::size_t index = 0; index < m_ranges.size(); ++index) {
        const Range& range = m_ranges[index];
        if (!range.taken && !range.bytes.Complete() && range.retryAt <= now)
            return index;
    }
    return std::nullopt;
}

// The far part of the running range with the most bytes left, as a range of its own.
std::optional<std::size_t> Transfer::TakeOver(const Connection& taker, Clock::time_point now) {
    const Connection* victim = nullptr;
    for (const auto& connection : m_connections)
        if (connection->m_busy &&
            (!victim || m_ranges[connection->m_range].bytes.Left() > m_ranges[victim->m_range].bytes.Left()))
            victim = connection.get();
    if (!victim)
        return std::nullopt;
    ByteRange& running = m_ranges[victim->m_range].bytes;
    // The taker is idle: its rate is the one its last request ended with.
    std::optional<long long> cut = StealPoint(running, victim->Rate(now), taker.m_rate, MinRange);
    if (!cut)
        return std::nullopt;
    Range part;
    part.bytes = ByteRange{*cut, *cut, running.end};
    // The running connection stops at the cut: its writes never go past its range's end.
    running.end = *cut;
    m_ranges.push_back(part);
    return m_ranges.size() - 1;
}

bool Transfer::Start(Connection& connection, std::size_t index) {
    const ByteRange& bytes = m_ranges[index].bytes;
    std::string wanted;
    if (m_mode == Mode::Probe && !m_probeWithoutRange)
        wanted = "0-";
    else if (m_mode == Mode::Ranged)
        wanted = std::to_string(bytes.next) + "-" + std::to_string(bytes.end - 1);
    curl_easy_setopt(connection.m_easy, CURLOPT_RANGE, wanted.empty() ? nullptr : wanted.c_str());
    connection.BeginRequest(index, bytes.next);
    if (curl_multi_add_handle(m_multi, connection.m_easy) != CURLM_OK) {
        m_failed = true;
        return false;
    }
    connection.m_busy = true;
    m_ranges[index].taken = true;
    return true;
}

void Transfer::Finish(Connection& connection, CURLcode result) {
    // A response with an empty body never reached the write routine; it is judged here.
    if (!connection.m_checked && result == CURLE_OK)
        Check(connection);
    curl_multi_remove_handle(m_multi, connection.m_easy);
    connection.m_busy = false;
    const Clock::time_point now = Clock::now();
    connection.m_rate = connection.Rate(now);

    Range& range = m_ranges[connection.m_range];
    range.taken = false;
    if (connection.m_writeFailed) {
        m_failed = true; // the disk, not the network: another try would fail the same way
        return;
    }
    if (range.bytes.end < 0 && result == CURLE_OK && connection.m_accepted) {
        // An answer without a size that marked its own end: the file ends there.
        range.bytes.end = range.bytes.next;
        m_total = range.bytes.next;
    }
    if (range.bytes.Complete())
        return;
    if (connection.m_permanent) {
        m_failed = true;
        return;
    }
    // Without ranges the file can only be fetched again from its first byte, so only a ranged try
    // keeps what it brought.
    if (connection.m_retryAtOnce ||
        (m_mode == Mode::Ranged && range.bytes.next - connection.m_firstNext >= MinProgress)) {
        range.failures = 0;
        range.retryAt = now;
        return;
    }
    if (++range.failures >= MaxFailures) {
        m_failed = true;
        return;
    }
    range.retryAt = now + FirstPause * (1 << (range.failures - 1));
    if (m_mode != Mode::Ranged) {
        m_progress.done -= range.bytes.next - range.bytes.start;
        range.bytes.next = range.bytes.start;
    }
}

bool Transfer::Check(Connection& connection) {
    connection.m_checked = true;
    long status = 0;
    curl_off_t length = -1;
    long version = 0;
    curl_easy_getinfo(connection.m_easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(connection.m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_getinfo(connection.m_easy, CURLINFO_HTTP_VERSION, &version);
    long long first = 0, total = 0;

    switch (m_mode) {
    case Mode::Probe:
        connection.m_accepted = CheckProbe(connection, status, length, version);
        break;
    case Mode::Ranged:
        connection.m_accepted = status == 206 && ParseContentRange(connection.m_contentRange, first, total) &&
                                first == m_ranges[connection.m_range].bytes.next && total == m_total;
        break;
    case Mode::Whole:
        connection.m_accepted = status == 200 && (m_total >= 0 ? length == m_total
                                                               : length >= 0 || connection.m_chunked ||
                                                                     version >= CURL_HTTP_VERSION_2_0);
        break;
    }
    if (!connection.m_accepted && m_mode != Mode::Probe)
        connection.m_permanent = IsPermanent(status);
    return connection.m_accepted;
}

bool Transfer::CheckProbe(Connection& connection, long status, long long length, long version) {
    long long first = 0, total = -1;
    if (status == 206 && ParseContentRange(connection.m_contentRange, first, total) && first == 0 &&
        total >= 0) {
        if (!HasRoomFor(total, connection))
            return false;
        m_mode = Mode::Ranged;
        Divide(total);
    } else if (status == 200) {
        if (length < 0 && !connection.m_chunked && version < CURL_HTTP_VERSION_2_0) {
            // Only the closing of the connection would end this body, so a cut one would look whole.
            connection.m_permanent = true;
            return false;
        }
        if (length >= 0 && !HasRoomFor(length, connection))
            return false;
        m_mode = Mode::Whole;
        m_total = length >= 0 ? length : -1;
        m_ranges[0].bytes.end = m_total;
    } else if (status == 416 && !m_probeWithoutRange) {
        // No byte 0 to start from: an empty file. Asked again without a range.
        m_probeWithoutRange = true;
        connection.m_retryAtOnce = true;
        return false;
    } else {
        connection.m_permanent = IsPermanent(status);
        return false;
    }
    m_totalToReport = m_total >= 0;
    return true;
}

// A file larger than the free space of its folder cannot arrive: refused before a byte is written,
// and not tried again.
bool Transfer::HasRoomFor(long long total, Connection& connection) {
    const long long free = m_file.FreeSpace();
    if (free < 0 || total <= free)
        return true;
    connection.m_permanent = true;
    return false;
}

void Transfer::Divide(long long total) {
    m_total = total;
    std::vector<ByteRange> parts = DivideBytes(total, static_cast<int>(m_connections.size()), MinRange);
    // The probing connection keeps the first range; its open-ended answer stops where that range ends.
    m_ranges[0].bytes.end = parts[0].end;
    for (std::size_t i = 1; i < parts.size(); ++i)
        m_ranges.push_back(Range{parts[i]});
}

std::size_t Transfer::Write(Connection& connection, const char* data, std::size_t size) {
    if (m_progress.stop)
        return 0;
    if (!connection.m_checked && !Check(connection))
        return 0;
    if (!connection.m_accepted)
        return 0;
    m_progress.received += static_cast<long long>(size);
    ByteRange& range = m_ranges[connection.m_range].bytes;
    std::size_t wanted = size;
    if (range.end >= 0)
        wanted = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(size), range.Left()));
    if (!m_file.WriteAt(range.next, data, wanted)) {
        connection.m_writeFailed = true;
        return 0;
    }
    connection.Wrote(wanted, Clock::now());
    range.next += static_cast<long long>(wanted);
    m_progress.done += static_cast<long long>(wanted);
    // Fewer than offered ends this answer: its range is whole, or the rest of it was taken over.
    return wanted;
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* connection = static_cast<Connection*>(user);
    std::string_view line(data, size * count);
    // Each response's headers begin with its status line; only the last response counts.
    if (line.rfind("HTTP/", 0) == 0) {
        connection->m_contentRange.clear();
        connection->m_chunked = false;
    }
    const auto colon = line.find(':');
    if (colon != std::string_view::npos) {
        const std::string name = Lower(line.substr(0, colon));
        const std::string_view value = Trimmed(line.substr(colon + 1));
        if (name == "content-range")
            connection->m_contentRange = value;
        else if (name == "transfer-encoding")
            connection->m_chunked = Lower(value).find("chunked") != std::string::npos;
    }
    return size * count;
}

std::size_t Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* connection = static_cast<Connection*>(user);
    return connection->m_owner->Write(*connection, data, size * count);
}

} // namespace

TransferResult RunTransfer(const TransferOptions& options, PartFile& file, TransferProgress& progress,
                           const std::function<void(long long total)>& onTotalSize) {
    curl_common::EnsureGlobalInit();
    Transfer transfer(options, file, progress);
    return transfer.Run(onTotalSize);
}

} // namespace platform::download
