#pragma once
// Object kinds: a registry of named kinds with optional parents. A test against a
// parent kind matches every descendant (walls, transporters).
#include <initializer_list>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Instance;
struct Kind;
using KindFn = const Kind& (*)();

struct Kind {
    Kind(const char* name, const Kind* parent, Instance* (*make)(),
         std::initializer_list<KindFn> collisions);

    std::string name;
    const Kind* parent;
    Instance* (*make)();  // creates a blank instance of this kind
    // True when this kind is `k` or descends from it.
    bool is(const Kind* k) const;
    // Kinds this kind has a collision handler for (inherited from parents too).
    const std::vector<const Kind*>& collisions() const;
    // True when this kind has a collision handler that matches `other`.
    bool handles(const Kind* other) const;

private:
    std::vector<KindFn> collision_fns_;
    mutable std::vector<const Kind*> collisions_;
    mutable bool resolved_ = false;
};

const Kind* find_kind(std::string_view name);
const std::vector<const Kind*>& all_kinds();

struct KindRegistrar {
    explicit KindRegistrar(KindFn fn);
};

class Instance;
template <class P>
const Kind* parent_kind() {
    if constexpr (std::is_same_v<P, Instance>) return nullptr;
    else return &P::kind();
}

}  // namespace eng

// Inside a kind's class: declares its kind accessor.
#define ENGINE_KIND_DECL(T)                                        \
  public:                                                          \
    static const ::eng::Kind& kind();                              \
    const ::eng::Kind& kind_of() const override { return kind(); }

// In the kind's .cpp: defines and registers it. The extra arguments are the
// kinds it has a collision handler for, as `&other_kind::kind`.
#define ENGINE_KIND(T, PARENT, ...)                                                 \
    const ::eng::Kind& T::kind() {                                                  \
        static const ::eng::Kind k(#T, ::eng::parent_kind<PARENT>(),                \
                                   []() -> ::eng::Instance* { return new T(); },    \
                                   {__VA_ARGS__});                                  \
        return k;                                                                   \
    }                                                                               \
    static const ::eng::KindRegistrar T##_kind_registrar{&T::kind};
