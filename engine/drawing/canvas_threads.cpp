// A small pool of drawing threads, made once and kept for the whole run.
// The caller of a large drawing call publishes it as a numbered job cut into
// a fixed number of bands; every thread, the caller's too, takes the next
// band until none is left, and the caller returns once all are drawn. A
// thread the system has not woken in time simply finds nothing left to take.
// Whether sharing pays at all on a busy machine the frames' times tell.
#include "engine/drawing/canvas_threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace eng::canvas_threads {

namespace {

// Bands a call is cut into, whatever the number of threads: enough that a
// late thread leaves the others work to share.
constexpr int kBands = 16;
constexpr int kMaxThreads = 16;
// Rounds of waiting (some tens of microseconds) before a thread without work
// sleeps: a frame's large calls come a few at a time, so a thread stays
// awake between them, but not so long that it takes a busy machine's cores
// from the game's own thread.
constexpr int kSpins = 1000;

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// True on a thread that is drawing a band: a call made there is drawn
// where it is, never handed out again.
thread_local bool t_in_band = false;

class Pool {
public:
    ~Pool() {
        quit_.store(true);
        ticket_.fetch_add(uint64_t{1} << 32);
        wake();
        for (std::thread& t : workers_) t.join();
    }

    void grow(int workers) {
        // A thread starts from the job now published: one that starts late
        // must not take a later job for one it has seen.
        const uint64_t seen = ticket_.load() >> 32;
        while (static_cast<int>(workers_.size()) < workers)
            workers_.emplace_back([this, seen] { work(seen); });
    }

    void run(BandFn fn, void* ctx, int y0, int y1, int rows_per_band, int bands) {
        job_ = Job{fn, ctx, y0, y1, rows_per_band};
        done_.store(0, std::memory_order_relaxed);
        const uint64_t gen = (ticket_.load(std::memory_order_relaxed) >> 32) + 1;
        ticket_.store(gen << 32 | static_cast<uint64_t>(bands) << 16);
        if (sleepers_.load() > 0) wake();
        take(gen);
        // Bands other threads took may still be drawing.
        for (int spins = 0; done_.load(std::memory_order_acquire) < bands; ++spins) {
            if (spins < kSpins) pause();
            else std::this_thread::yield();
        }
    }

private:
    // The call being drawn; written by the caller only while no band is out.
    struct Job {
        BandFn fn;
        void* ctx;
        int y0, y1, rows_per_band;
    };

    // Draws bands of job `gen` while any are left. The ticket holds the job's
    // number, its bands and the next band to take, so a band is taken by one
    // compare-and-swap and never from a job that has ended.
    void take(uint64_t gen) {
        uint64_t t = ticket_.load(std::memory_order_acquire);
        for (;;) {
            if ((t >> 32) != gen) return;
            const int bands = static_cast<int>((t >> 16) & 0xFFFF), next = static_cast<int>(t & 0xFFFF);
            if (next >= bands) return;
            if (!ticket_.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel,
                                               std::memory_order_acquire))
                continue;
            const int first = job_.y0 + next * job_.rows_per_band;
            const int last = std::min(job_.y1, first + job_.rows_per_band);
            t_in_band = true;
            if (first < last) job_.fn(job_.ctx, first, last);
            t_in_band = false;
            done_.fetch_add(1, std::memory_order_release);
            t = ticket_.load(std::memory_order_acquire);
        }
    }

    void work(uint64_t seen) {
        while (!quit_.load()) {
            uint64_t t = ticket_.load(std::memory_order_acquire);
            for (int i = 0; (t >> 32) == seen && i < kSpins; ++i) {
                pause();
                t = ticket_.load(std::memory_order_acquire);
            }
            if ((t >> 32) == seen) {
                sleep(seen);
                continue;
            }
            seen = t >> 32;
            if (!quit_.load()) take(seen);
        }
    }

    // Sleeps until a job after `seen` is published. The caller publishes,
    // then looks for sleepers; a sleeper counts itself, then looks for a job:
    // one of the two always sees the other.
    void sleep(uint64_t seen) {
        std::unique_lock<std::mutex> hold(sleep_lock_);
        sleepers_.fetch_add(1);
        while ((ticket_.load() >> 32) == seen && !quit_.load()) woken_.wait(hold);
        sleepers_.fetch_sub(1);
    }

    void wake() {
        { const std::lock_guard<std::mutex> hold(sleep_lock_); }
        woken_.notify_all();
    }

    std::vector<std::thread> workers_;
    std::atomic<uint64_t> ticket_{0};
    std::atomic<int> sleepers_{0};
    std::mutex sleep_lock_;
    std::condition_variable woken_;
    std::atomic<int> done_{0};
    std::atomic<bool> quit_{false};
    Job job_{};
};

Pool& pool() {
    static Pool p;
    return p;
}

std::atomic<int> g_count{0};  // 0 until set: the default
std::atomic<size_t> g_shared{0};

// On a machine whose cores are all taken by other work the drawing threads
// are woken late and put aside mid-band, and the game's own thread waits on
// them: sharing may then cost more than it saves, most of a frame's time in
// a few frames held up for long. So the frames tell: now and then a few are
// drawn sharing and as many alone, in turn (the frames each way then show
// the same scene), and the way they took the less time in all is kept until
// the next such trial.
constexpr int kTrialFrames = 12;   // frames drawn each way in a trial
constexpr int kKeptFrames = 240;   // frames the faster way is kept after it
struct Trial {
    int frame = 0;  // of the trial, then of the kept way after it
    double sharing = 0, alone = 0;  // the trial's frames' seconds each way
    bool draw_alone = false;
    bool trying() const { return frame < 2 * kTrialFrames; }
};
std::mutex g_trial_lock;
Trial g_trial;
std::atomic<bool> g_alone{false};

}  // namespace

int default_count() {
    const int hw = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hw, 1, 4);
}

void set_count(int n) {
    g_count.store(n < 1 ? default_count() : std::min(n, kMaxThreads));
    // A new choice of threads is tried afresh.
    const std::lock_guard<std::mutex> hold(g_trial_lock);
    g_trial = Trial{};
    g_alone.store(false);
}

void frame_drawn(double seconds) {
    if (count() < 2) return;
    const std::lock_guard<std::mutex> hold(g_trial_lock);
    Trial& t = g_trial;
    if (t.trying()) (t.draw_alone ? t.alone : t.sharing) += seconds;
    ++t.frame;
    if (t.trying()) t.draw_alone = t.frame % 2 == 1;
    else if (t.frame == 2 * kTrialFrames) t.draw_alone = t.alone < t.sharing;
    else if (t.frame == 2 * kTrialFrames + kKeptFrames) t = Trial{};
    g_alone.store(t.draw_alone);
}

int count() {
    const int n = g_count.load(std::memory_order_relaxed);
    return n < 1 ? default_count() : n;
}

size_t shared_calls() { return g_shared.load(); }

void for_bands(int y0, int y1, int align, BandFn fn, void* ctx) {
    if (y0 >= y1) return;
    const int threads = count();
    if (threads < 2 || t_in_band) {
        fn(ctx, y0, y1);
        return;
    }
    align = std::max(align, 1);
    int rows = (y1 - y0 + kBands - 1) / kBands;
    rows = (rows + align - 1) / align * align;
    const int bands = (y1 - y0 + rows - 1) / rows;
    if (bands < 2) {
        fn(ctx, y0, y1);
        return;
    }
    if (g_alone.load(std::memory_order_relaxed)) {
        fn(ctx, y0, y1);
        return;
    }
    g_shared.fetch_add(1, std::memory_order_relaxed);
    Pool& p = pool();
    p.grow(threads - 1);
    p.run(fn, ctx, y0, y1, rows, bands);
}

}  // namespace eng::canvas_threads
