// Where instances live. Sparks, debris and shots come and go by the dozen a
// step, and an aligned block from the heap costs several hundred
// instructions each way, so a freed instance's block is kept for the next
// instance of the same size. The blocks kept are at most as many as the
// instances of that size that lived at once.
//
// Under the address sanitizer every block goes back to the heap, so a use
// after the instance is gone is still caught.
#include <cstddef>
#include <new>

#include "engine/world/instance.h"

namespace eng {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif

constexpr std::size_t kLine = alignof(Instance);
constexpr std::size_t kSizes = 64;  // blocks of up to 64 lines are kept

struct FreeBlock {
    FreeBlock* next;
};

// One list a size, a list a thread: instances are made and freed on the
// game's thread, and a block freed elsewhere is simply kept there.
thread_local FreeBlock* kept[kSizes + 1] = {};

std::size_t lines(std::size_t size) { return (size + kLine - 1) / kLine; }

bool keeps(std::size_t size, std::align_val_t align) {
    return kKeepBlocks && static_cast<std::size_t>(align) <= kLine && lines(size) <= kSizes;
}

}  // namespace

void* Instance::operator new(std::size_t size, std::align_val_t align) {
    if (!keeps(size, align)) return ::operator new(size, align);
    FreeBlock*& list = kept[lines(size)];
    if (!list) return ::operator new(lines(size) * kLine, std::align_val_t{kLine});
    FreeBlock* b = list;
    list = b->next;
    return b;
}

void Instance::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    if (!p) return;
    if (!keeps(size, align)) {
        // The unsized form: every compiler declares it, where the sized
        // global one needs sized deallocation switched on in some.
        ::operator delete(p, align);
        return;
    }
    FreeBlock*& list = kept[lines(size)];
    list = ::new (p) FreeBlock{list};
}

}  // namespace eng
