#include "platform/net/download_transfer.h"

#include "platform/net/curl_common.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::download {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int MaxConnections = 16;
constexpr int MaxAttempts = 4;
constexpr auto FirstPause = 200ms;
// Ranges smaller than this are not worth a connection of their own.
constexpr long long MinRange = 64 * 1024;

struct Range {
    long long start = 0;
    long long end = -1; // one past the last byte; -1 while the size is unknown
    long long next = 0; // the next byte to write
    int attempts = 0;
    Clock::time_point retryAt{};
    bool active = false;

    bool Complete() const { return end >= 0 && next >= end; }
};

class Transfer;

struct Connection {
    Transfer* m_owner = nullptr;
    std::size_t m_range = 0;
    CURL* m_easy = nullptr;
    std::string m_contentRange; // of the last response read
    bool m_checked = false;     // the response's status and headers have been judged
    bool m_accepted = false;
    bool m_permanent = false; // an answer that another try would not change
    bool m_retryAtOnce = false;
    bool m_writeFailed = false;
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

bool WriteAt(int file, const char* data, std::size_t size, long long offset) {
    while (size > 0) {
        ssize_t written = pwrite(file, data, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

class Transfer {
  public:
    Transfer(const TransferOptions& options, int file, TransferProgress& progress)
        : m_options(options), m_file(file), m_progress(progress), m_multi(curl_multi_init()) {
        m_ranges.push_back(Range{});
    }
    ~Transfer() {
        for (auto& connection : m_connections)
            Close(*connection);
        curl_multi_cleanup(m_multi);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    TransferResult Run(const std::function<void(long long)>& onTotalSize);

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

  private:
    enum class Mode { Probe, Ranged, Whole };

    void StartDue(Clock::time_point now);
    void Start(std::size_t range);
    void Finish(CURL* easy, CURLcode result);
    bool Check(Connection& connection);
    bool CheckProbe(Connection& connection, long status, long long length);
    void Split(long long total);
    std::size_t Write(Connection& connection, const char* data, std::size_t size);
    void Close(Connection& connection);
    bool AllComplete() const;

    const TransferOptions& m_options;
    int m_file;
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

TransferResult Transfer::Run(const std::function<void(long long)>& onTotalSize) {
    if (!m_multi)
        return TransferResult::Failed;
    while (!m_progress.stop) {
        StartDue(Clock::now());
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued))
            if (message->msg == CURLMSG_DONE)
                Finish(message->easy_handle, message->data.result);
        if (m_totalToReport && !m_progress.stop) {
            m_totalToReport = false;
            onTotalSize(m_total);
        }
        if (m_failed)
            return TransferResult::Failed;
        if (AllComplete()) {
            struct stat status {};
            bool sized = fstat(m_file, &status) == 0 && status.st_size == m_total;
            return sized ? TransferResult::Complete : TransferResult::Failed;
        }
        curl_multi_poll(m_multi, nullptr, 0, 50, nullptr);
    }
    return TransferResult::Stopped;
}

bool Transfer::AllComplete() const {
    return std::all_of(m_ranges.begin(), m_ranges.end(),
                       [](const Range& range) { return range.Complete() && !range.active; });
}

void Transfer::StartDue(Clock::time_point now) {
    for (std::size_t index = 0; index < m_ranges.size(); ++index) {
        const Range& range = m_ranges[index];
        if (!range.active && !range.Complete() && range.retryAt <= now)
            Start(index);
    }
}

void Transfer::Start(std::size_t index) {
    auto connection = std::make_unique<Connection>();
    connection->m_owner = this;
    connection->m_range = index;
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
    if (!m_options.referer.empty())
        curl_easy_setopt(easy, CURLOPT_REFERER, m_options.referer.c_str());
    if (m_options.connectTimeout > 0ms)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(m_options.connectTimeout.count()));
    if (m_options.receiveTimeout > 0ms) {
        // curl measures a stall in whole seconds: at least one byte in that time, or the connection fails.
        long seconds = static_cast<long>((m_options.receiveTimeout.count() + 999) / 1000);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
    }
    if (m_options.receiveSize > 0)
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, m_options.receiveSize);
    if (m_options.speedLimit > 0) {
        curl_off_t share = std::max<curl_off_t>(1, m_options.speedLimit /
                                                       std::clamp(m_options.connections, 1, MaxConnections));
        curl_easy_setopt(easy, CURLOPT_MAX_RECV_SPEED_LARGE, share);
    }

    Range& range = m_ranges[index];
    std::string bytes;
    if (m_mode == Mode::Probe && !m_probeWithoutRange)
        bytes = "0-";
    else if (m_mode == Mode::Ranged)
        bytes = std::to_string(range.next) + "-" + std::to_string(range.end - 1);
    if (!bytes.empty())
        curl_easy_setopt(easy, CURLOPT_RANGE, bytes.c_str());

    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        m_failed = true;
        return;
    }
    range.active = true;
    m_connections.push_back(std::move(connection));
}

void Transfer::Close(Connection& connection) {
    curl_multi_remove_handle(m_multi, connection.m_easy);
    curl_easy_cleanup(connection.m_easy);
    connection.m_easy = nullptr;
}

void Transfer::Finish(CURL* easy, CURLcode result) {
    auto found = std::find_if(m_connections.begin(), m_connections.end(),
                              [easy](const auto& connection) { return connection->m_easy == easy; });
    if (found == m_connections.end())
        return;
    std::unique_ptr<Connection> connection = std::move(*found);
    m_connections.erase(found);
    // A response with an empty body never reached the write routine; it is judged here.
    if (!connection->m_checked && result == CURLE_OK)
        Check(*connection);
    Close(*connection);

    Range& range = m_ranges[connection->m_range];
    range.active = false;

    if (connection->m_writeFailed) {
        m_failed = true; // the disk, not the network: another try would fail the same way
        return;
    }
    if (range.end < 0 && result == CURLE_OK && connection->m_accepted) {
        // The server gave no size; the file ends where its answer ended.
        range.end = range.next;
        m_total = range.next;
    }
    if (range.Complete())
        return;
    if (connection->m_permanent) {
        m_failed = true;
        return;
    }
    if (connection->m_retryAtOnce) {
        range.retryAt = Clock::now();
        return;
    }
    if (++range.attempts >= MaxAttempts) {
        m_failed = true;
        return;
    }
    range.retryAt = Clock::now() + FirstPause * (1 << (range.attempts - 1));
    if (m_mode != Mode::Ranged) {
        // Without ranges the file can only be fetched again from its first byte.
        m_progress.done -= range.next - range.start;
        range.next = range.start;
    }
}

bool Transfer::Check(Connection& connection) {
    connection.m_checked = true;
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(connection.m_easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(connection.m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    long long first = 0, total = 0;

    switch (m_mode) {
    case Mode::Probe:
        connection.m_accepted = CheckProbe(connection, status, length);
        break;
    case Mode::Ranged:
        connection.m_accepted = status == 206 && ParseContentRange(connection.m_contentRange, first, total) &&
                                first == m_ranges[connection.m_range].next && total == m_total;
        break;
    case Mode::Whole:
        connection.m_accepted = status == 200 && (m_total < 0 || length == m_total);
        break;
    }
    if (!connection.m_accepted && m_mode != Mode::Probe)
        connection.m_permanent = IsPermanent(status);
    return connection.m_accepted;
}

bool Transfer::CheckProbe(Connection& connection, long status, long long length) {
    long long first = 0, total = -1;
    if (status == 206 && ParseContentRange(connection.m_contentRange, first, total) && first == 0 &&
        total >= 0) {
        m_mode = Mode::Ranged;
        Split(total);
    } else if (status == 200) {
        m_mode = Mode::Whole;
        m_total = length >= 0 ? length : -1;
        m_ranges[0].end = m_total;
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

void Transfer::Split(long long total) {
    m_total = total;
    long long count = std::clamp(m_options.connections, 1, MaxConnections);
    long long size = std::max(MinRange, (total + count - 1) / count);
    // The probing connection keeps the first range; its open-ended answer is cut where that range ends.
    m_ranges[0].end = std::min(total, size);
    for (long long start = size; start < total; start += size) {
        Range range;
        range.start = range.next = start;
        range.end = std::min(total, start + size);
        m_ranges.push_back(range);
    }
}

std::size_t Transfer::Write(Connection& connection, const char* data, std::size_t size) {
    if (m_progress.stop)
        return 0;
    if (!connection.m_checked && !Check(connection))
        return 0;
    if (!connection.m_accepted)
        return 0;
    m_progress.received += static_cast<long long>(size);
    Range& range = m_ranges[connection.m_range];
    std::size_t wanted = size;
    if (range.end >= 0)
        wanted = static_cast<std::size_t>(
            std::min<long long>(static_cast<long long>(size), range.end - range.next));
    if (!WriteAt(m_file, data, wanted, range.next)) {
        connection.m_writeFailed = true;
        return 0;
    }
    range.next += static_cast<long long>(wanted);
    m_progress.done += static_cast<long long>(wanted);
    // Fewer than offered ends this connection; its range is whole.
    return wanted;
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* connection = static_cast<Connection*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // Each response's headers begin with its status line; only the last response counts.
    if (line.rfind("HTTP/", 0) == 0)
        connection->m_contentRange.clear();
    static constexpr std::string_view Name = "content-range:";
    if (line.size() > Name.size()) {
        std::string head = line.substr(0, Name.size());
        std::transform(head.begin(), head.end(), head.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (head == Name) {
            auto value = line.find_first_not_of(" \t", Name.size());
            connection->m_contentRange = value == std::string::npos ? "" : line.substr(value);
        }
    }
    return size * count;
}

std::size_t Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* connection = static_cast<Connection*>(user);
    return connection->m_owner->Write(*connection, data, size * count);
}

} // namespace

TransferResult RunTransfer(const TransferOptions& options, int file, TransferProgress& progress,
                           const std::function<void(long long total)>& onTotalSize) {
    curl_common::EnsureGlobalInit();
    Transfer transfer(options, file, progress);
    return transfer.Run(onTotalSize);
}

} // namespace platform::download
