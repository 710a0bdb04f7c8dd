/*
 * Each answer counts itself, takes a slot and streams the file through a content provider that
 * paces every piece by its slot's rate; the end of the answer gives the slot back and wakes the
 * answers that wait. One mutex guards the slots, the count and the stop flag, and stopping wakes
 * every wait so that no answer holds up the listener's stop.
 */
#include "support/capped_server.h"

#include <algorithm>
#include <memory>

namespace test {
namespace {

using Clock = std::chrono::steady_clock;

// Pieces sent at a time: small for a capped slot, so its rate holds over short stretches too.
constexpr std::size_t CappedPiece = 16 * 1024;
constexpr std::size_t UncappedPiece = 64 * 1024;

} // namespace

CappedServer::CappedServer(std::size_t size, Content content, std::vector<double> rates)
    : m_size(size), m_content(std::move(content)), m_rates(std::move(rates)), m_slotTaken(m_rates.size()) {
    m_server.Get("/file", [this](const httplib::Request&, httplib::Response& response) { Answer(response); });
    // Answers waiting for a slot and kept-open connections each hold a thread of their own.
    m_port = m_listening.Start(m_server, 0, 32);
}

CappedServer::~CappedServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Waiters are woken before the listener stops, so answers blocked in TakeSlot or Pace end and
    // their threads can finish.
    m_changed.notify_all();
    m_listening.Stop();
}

std::string CappedServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/file";
}

int CappedServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// httplib answers a Range request from the provider with 206 and the range's bytes.
void CappedServer::Answer(httplib::Response& response) {
    {
        std::lock_guard lock(m_mutex);
        ++m_requests;
    }
    const int slot = TakeSlot();
    if (slot < 0) {
        response.status = 503;
        return;
    }
    const std::size_t piece = m_rates[slot] > 0 ? CappedPiece : UncappedPiece;
    // Shared, because the provider's copies must see the same buffer and the same count.
    auto buffer = std::make_shared<std::vector<char>>(piece);
    auto sent = std::make_shared<std::size_t>(0);
    const Clock::time_point start = Clock::now();
    response.set_content_provider(
        m_size, "application/octet-stream",
        [this, slot, start, buffer, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            const std::size_t count = std::min(length, buffer->size());
            // Paced by the bytes sent before this piece: at 100000 bytes a second, the third 16
            // KiB piece (32768 sent) waits until about 0.33 s after start; the first goes at once.
            if (!Pace(slot, start, *sent))
                return false;
            m_content(offset, buffer->data(), count);
            *sent += count;
            return sink.write(buffer->data(), count);
        },
        [this, slot](bool) { GiveBack(slot); });
}

int CappedServer::TakeSlot() {
    std::unique_lock lock(m_mutex);
    auto free = m_slotTaken.end();
    m_changed.wait(lock, [&] {
        free = std::find(m_slotTaken.begin(), m_slotTaken.end(), false);
        return m_stopping || free != m_slotTaken.end();
    });
    // On stop the answer gets 503 and no slot.
    if (m_stopping)
        return -1;
    *free = true;
    return static_cast<int>(free - m_slotTaken.begin());
}

void CappedServer::GiveBack(int slot) {
    {
        std::lock_guard lock(m_mutex);
        m_slotTaken[slot] = false;
    }
    m_changed.notify_all();
}

bool CappedServer::Pace(int slot, Clock::time_point start, std::size_t sent) {
    std::unique_lock lock(m_mutex);
    if (m_rates[slot] > 0) {
        // A rate of 0 skips the wait, so an uncapped slot sends as fast as it can.
        const auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                     static_cast<double>(sent) / m_rates[slot]));
        m_changed.wait_until(lock, due, [this] { return m_stopping; });
    }
    return !m_stopping;
}

} // namespace test
