#include "platform/ui/threads.h"

#include "platform/ui/runtime.h"
#include "platform/ui/ui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

std::atomic<bool> g_hasUiThread{false};
std::thread::id g_uiThread;
std::atomic<bool> g_ending{false};

// One lock and one signal for every handed-over call: the waits are short, and the start of the end
// must wake all of them at once. Never destroyed: a detached worker may still wait on them while the
// process runs its exit.
std::mutex& g_mutex = *new std::mutex;
std::condition_variable& g_changed = *new std::condition_variable;

enum class JobState { Pending, Running, Done, Dropped };

struct Job {
    std::function<void()> work;
    JobState state = JobState::Pending;
};

} // namespace

void RecordUiThread() {
    g_uiThread = std::this_thread::get_id();
    g_hasUiThread = true;
}

bool HasUiThread() {
    return g_hasUiThread;
}

bool IsUiThread() {
    return g_hasUiThread && std::this_thread::get_id() == g_uiThread;
}

bool IsEnding() {
    return g_ending;
}

void BeginEnding() {
    {
        std::lock_guard lock(g_mutex);
        g_ending = true;
    }
    g_changed.notify_all();
}

void PostToUiThread(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

bool RunOnUiThread(const std::function<void()>& work) {
    if (!g_hasUiThread || IsUiThread()) {
        work();
        return true;
    }
    if (g_ending)
        return false;

    auto job = std::make_shared<Job>();
    job->work = work;
    PostToUiThread([job] {
        {
            std::lock_guard lock(g_mutex);
            // The worker may have given up already; its captured state is gone then.
            if (job->state != JobState::Pending)
                return;
            if (g_ending) {
                job->state = JobState::Dropped;
                g_changed.notify_all();
                return;
            }
            job->state = JobState::Running;
        }
        job->work();
        {
            std::lock_guard lock(g_mutex);
            job->state = JobState::Done;
        }
        g_changed.notify_all();
    });

    std::unique_lock lock(g_mutex);
    // Work that has begun is waited for to the end, since it may use what the worker handed it; work
    // not yet begun is dropped once the program ends, because the UI thread may be waiting on us.
    g_changed.wait(lock, [&] {
        return job->state == JobState::Done || job->state == JobState::Dropped ||
               (g_ending && job->state == JobState::Pending);
    });
    if (job->state == JobState::Pending)
        job->state = JobState::Dropped;
    return job->state == JobState::Done;
}

void StartThread(std::function<void()> routine) {
    std::thread(std::move(routine)).detach();
}

} // namespace platform
