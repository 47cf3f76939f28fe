#pragma once
// Object kinds: a registry of named kinds with optional parents. A test against a
// parent kind matches every descendant (walls, transporters).
//
// A kind's collision handlers are declared once, with the kind, as rows of
// `contact<&Kind::handler>()`: the handler's parameter type is the other kind,
// and that row is the whole declaration of the pair. The step loop calls the
// handler through `Instance::collide`; there is no second dispatch.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class Instance;
struct Kind;
using KindFn = const Kind& (*)();
using ContactFn = void (*)(Instance& self, Instance& other);

// One collision handler of a kind: the other kind, by its accessor or (for a
// kind of a subsystem this code may not include) by its name, and the call.
struct Contact {
    KindFn other = nullptr;
    const char* other_name = nullptr;
    ContactFn call = nullptr;
};

// The event handlers a kind has of its own (or from a kind it derives from),
// one bit each: the step loop calls a kind only for the events it handles.
// The drawing is the exception, as every instance draws its sprite unless its
// kind draws otherwise.
enum Handler : uint32_t {
    BeginStepHandler = 1u << 0,
    AlarmHandler = 1u << 1,
    KeyHeldHandler = 1u << 2,
    KeyPressHandler = 1u << 3,
    KeyReleaseHandler = 1u << 4,
    MouseHandler = 1u << 5,
    StepHandler = 1u << 6,
    EndStepHandler = 1u << 7,
    DrawHandler = 1u << 8,  // its own drawing instead of its sprite's
    DrawEndHandler = 1u << 9,
    DrawGuiHandler = 1u << 10,
    RoomStartHandler = 1u << 11,
    RoomEndHandler = 1u << 12,
    AnimationEndHandler = 1u << 13,
    SystemEventHandler = 1u << 14,  // the last: World keeps a list for each
    EveryHandler = ~0u,  // a kind made by hand: every handler is called
};

// The Handler bits of kind class T (instance.h).
template <class T>
constexpr uint32_t handlers_of();

struct Kind {
    Kind(const char* name, const Kind* parent, Instance* (*make)(),
         std::vector<Contact> contacts = {}, uint32_t handlers = EveryHandler);

    std::string name;
    const Kind* parent;
    Instance* (*make)();  // creates a blank instance of this kind; nullptr for a family member
    // Family members are made by their family, which binds the instance to its row.
    Instance* (*make_member)(const Kind&) = nullptr;
    const void* row = nullptr;  // a family member's row of its family's table
    uint32_t handlers;          // the Handler bits of the events it handles

    // A blank instance of this kind, or nullptr when the kind cannot be placed
    // (a family's parent that is no member of its own table).
    Instance* blank() const;
    bool placeable() const { return make || make_member; }

    // Where World::first_of last found this kind's answer among those it
    // keeps; only a hint, checked before it is used.
    mutable size_t first_hint = 0;

    // True when this kind is `k` or descends from it.
    bool is(const Kind* k) const;
    // Kinds this kind has a collision handler for (inherited from parents too).
    const std::vector<const Kind*>& collisions() const;
    // True when this kind has a collision handler that matches `other`.
    bool handles(const Kind* other) const { return contact_for(*other) != nullptr; }
    // The handler for `other`: the first of this kind's rows that matches it,
    // then its parent's rows; nullptr when none does. The answer for a
    // registered kind is kept: the collision phase asks it for every pair.
    ContactFn contact_for(const Kind& other) const {
        const size_t at = static_cast<size_t>(other.index_);
        if (other.index_ >= 0 && at < answers_.size() && answers_[at].known) [[likely]]
            return answers_[at].call;
        return answer(other);
    }
    // Names of other kinds in this kind's rows that no kind bears.
    std::vector<std::string> unknown_contacts() const;

private:
    struct Resolved {
        const Kind* other;
        ContactFn call;
    };
    const std::vector<Resolved>& resolved() const;
    ContactFn find_contact(const Kind& other) const;
    ContactFn answer(const Kind& other) const;  // contact_for's first answer, kept

    friend struct KindRegistrar;
    mutable int index_ = -1;  // its place among the registered kinds; -1 for one made by hand
    struct Answer {
        bool known = false;
        ContactFn call = nullptr;
    };
    mutable std::vector<Answer> answers_;  // contact_for, by the other kind's index

    std::vector<Contact> contacts_;
    mutable std::vector<Resolved> resolved_;
    mutable std::vector<const Kind*> collisions_;
    mutable bool is_resolved_ = false;
};

const Kind* find_kind(std::string_view name);
const std::vector<const Kind*>& all_kinds();

struct KindRegistrar {
    explicit KindRegistrar(KindFn fn);
    explicit KindRegistrar(const Kind* k);
};

template <class P>
const Kind* parent_kind() {
    if constexpr (std::is_same_v<P, Instance>) return nullptr;
    else return &P::kind();
}

namespace detail {
template <class>
struct handler_of;
template <class S, class O>
struct handler_of<void (S::*)(O&)> {
    using self = S;
    using other = O;
};
}  // namespace detail

// A collision handler `void T::meet(Other&)`: the other kind is `Other`.
template <auto Handler>
Contact contact() {
    using H = detail::handler_of<decltype(Handler)>;
    using Self = typename H::self;
    using Other = typename H::other;
    return {&Other::kind, nullptr, [](Instance& s, Instance& o) {
                (static_cast<Self&>(s).*Handler)(static_cast<Other&>(o));
            }};
}

// A collision handler `void T::meet(eng::Instance&)` for the kind named
// `other`, which this code reaches by name only. An unknown name stops the
// start-up (see names.h).
template <auto Handler>
Contact contact(const char* other) {
    using H = detail::handler_of<decltype(Handler)>;
    using Self = typename H::self;
    static_assert(std::is_same_v<typename H::other, Instance>,
                  "a kind named by text is met as an eng::Instance");
    return {nullptr, other, [](Instance& s, Instance& o) { (static_cast<Self&>(s).*Handler)(o); }};
}

}  // namespace eng

// Inside a kind's class: declares its kind accessor.
#define ENGINE_KIND_DECL(T)                                        \
  public:                                                          \
    static const ::eng::Kind& kind();                              \
    const ::eng::Kind& kind_of() const override { return kind(); } \
    ::eng::Instance* clone_instance() const override { return new T(*this); }

// In the kind's .cpp: defines and registers it. The extra arguments are its
// collision handlers, `eng::contact<&T::handler>()`.
#define ENGINE_KIND(T, PARENT, ...)                                                 \
    const ::eng::Kind& T::kind() {                                                  \
        static const ::eng::Kind k(#T, ::eng::parent_kind<PARENT>(),                \
                                   []() -> ::eng::Instance* { return new T(); },    \
                                   {__VA_ARGS__}, ::eng::handlers_of<T>());         \
        return k;                                                                   \
    }                                                                               \
    static const ::eng::KindRegistrar T##_kind_registrar{&T::kind};

// A kind that stands for the kinds derived from it and is never made itself
// (a body that its children share): a test against it, a collision handler
// for it included, matches every child. Its children name it as their parent.
#define ENGINE_PARENT_KIND_DECL(T) \
  public:                          \
    static const ::eng::Kind& kind();
#define ENGINE_PARENT_KIND(T, PARENT)                                                        \
    const ::eng::Kind& T::kind() {                                                           \
        static const ::eng::Kind k(#T, ::eng::parent_kind<PARENT>(), nullptr, {},            \
                                   ::eng::handlers_of<T>());                                 \
        return k;                                                                            \
    }                                                                                        \
    static const ::eng::KindRegistrar T##_kind_registrar{&T::kind};
