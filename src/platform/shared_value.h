#pragma once

// A value that several threads read and write whole: a reader sees the old value or the new one,
// never one in the middle of its replacement.

#include <mutex>
#include <utility>

namespace platform {

template <typename T> class SharedValue {
public:
    SharedValue() = default;
    explicit SharedValue(T value) : m_value(std::move(value)) {}
    SharedValue(const SharedValue&) = delete;
    SharedValue& operator=(const SharedValue&) = delete;

    T Get() const {
        std::lock_guard lock(m_mutex);
        return m_value;
    }
    void Set(T value) {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }
    SharedValue& operator=(T value) {
        Set(std::move(value));
        return *this;
    }
    operator T() const { return Get(); }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};

} // namespace platform
