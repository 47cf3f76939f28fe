#pragma once
// A list made on its first read. The art and the music that the game names
// are decoded only when something looks at them: a room that names every
// world's track plays one, and a sprite drawn at alpha 0 is never drawn.
// Reads look like a std::vector's. The first read runs the maker under a
// lock, so two threads that read at once decode once.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

template <class T>
class LazyList {
public:
    using Maker = std::function<std::vector<T>()>;

    LazyList() = default;
    LazyList(std::vector<T> v) : data_(std::move(v)) {}
    LazyList(const LazyList& o) { copy_from(o); }
    LazyList(LazyList&& o) noexcept { move_from(o); }
    LazyList& operator=(const LazyList& o) {
        if (this != &o) copy_from(o);
        return *this;
    }
    LazyList& operator=(LazyList&& o) noexcept {
        if (this != &o) move_from(o);
        return *this;
    }
    LazyList& operator=(std::vector<T> v) {
        data_ = std::move(v);
        make_ = nullptr;
        count_.reset();
        made_.store(true, std::memory_order_release);
        return *this;
    }

    // `make` fills the list on its first read. With `count`, the list's size
    // is known without making it.
    void defer(Maker make, std::optional<size_t> count = std::nullopt) {
        data_.clear();
        make_ = std::move(make);
        count_ = count;
        made_.store(false, std::memory_order_release);
    }
    bool made() const { return made_.load(std::memory_order_acquire); }

    const std::vector<T>& get() const {
        if (!made()) make_now();
        return data_;
    }
    operator const std::vector<T>&() const { return get(); }
    size_t size() const { return !made() && count_ ? *count_ : get().size(); }
    bool empty() const { return size() == 0; }
    const T& operator[](size_t i) const { return get()[i]; }
    typename std::vector<T>::const_iterator begin() const { return get().begin(); }
    typename std::vector<T>::const_iterator end() const { return get().end(); }

    T& operator[](size_t i) { return edit()[i]; }
    void push_back(T v) { edit().push_back(std::move(v)); }
    void resize(size_t n) { edit().resize(n); }
    void assign(size_t n, const T& v) { *this = std::vector<T>(n, v); }
    void clear() { *this = std::vector<T>{}; }

private:
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    void make_now() const {
        std::lock_guard<std::mutex> hold(lock());
        if (made_.load(std::memory_order_relaxed)) return;
        if (make_) data_ = make_();
        make_ = nullptr;
        made_.store(true, std::memory_order_release);
    }
    std::vector<T>& edit() {
        get();
        count_.reset();
        return data_;
    }
    void copy_from(const LazyList& o) {
        std::lock_guard<std::mutex> hold(lock());
        data_ = o.data_;
        make_ = o.make_;
        count_ = o.count_;
        made_.store(o.made_.load(std::memory_order_relaxed), std::memory_order_release);
    }

    void move_from(LazyList& o) {
        std::lock_guard<std::mutex> hold(lock());
        data_ = std::move(o.data_);
        make_ = std::move(o.make_);
        count_ = o.count_;
        made_.store(o.made_.load(std::memory_order_relaxed), std::memory_order_release);
        o.data_.clear();
        o.make_ = nullptr;
        o.count_.reset();
        o.made_.store(true, std::memory_order_release);
    }

    mutable std::vector<T> data_;
    mutable Maker make_;
    std::optional<size_t> count_;
    mutable std::atomic<bool> made_{true};
};

}  // namespace eng
