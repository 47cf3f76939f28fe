#pragma once
// Families of kinds: many kinds that are one body and differ only by data.
//
// The body is one C++ class; its kind is the family's parent, so a test
// against it matches every member. The table is the family's one list: each
// row names a member (its first field, `kind`) and holds what that member
// changes. A member is made as the body bound to its row, which it reads as
// `member()`. A row that bears the body's own name makes the parent a member
// too (the hit-point-4 wall `cubo_wall_master`, the transporter
// `cubo_transporter_D`); a parent with no row of its own stands for its
// members only and cannot be created by itself.
//
// Code names a member by text, checked against the table when the run
// starts: `eng::KindName explosion{"Explosion_01", &effect_burst::kind}`.
// There is no default member to fall back on.
//
// The members' kinds have the body's handlers (kind.h), less those that the
// body's `static uint32_t unused_handlers(const Row&)`, where it has one,
// names for a row.
//
//   class effect_burst : public eng::Instance {
//       ENGINE_FAMILY_DECL(effect_burst, burst_member)
//       ...
//   };
//   constexpr burst_member kBursts[] = {{"impact_soft", ...}, ...};
//   ENGINE_FAMILY(effect_burst, eng::Instance, kBursts)
#include <memory>
#include <string_view>
#include <vector>

#include "engine/world/kind.h"

namespace eng {

struct family_access {
    template <class Body>
    static void bind(Body& b, const Kind& k) { b.member_kind_ = &k; }
};

template <class Body>
class Family {
public:
    template <class Table>
    Family(const char* name, const Kind* parent, const Table& rows, std::vector<Contact> contacts)
        : parent_(name, parent, nullptr, std::move(contacts), handlers_of<Body>()) {
        for (const auto& row : rows) {
            Kind* k = &parent_;
            if (std::string_view(row.kind) != name) {
                members_.push_back(std::make_unique<Kind>(row.kind, &parent_, nullptr,
                                                          std::vector<Contact>{}, handlers_of<Body>()));
                k = members_.back().get();
            }
            k->row = &row;
            k->make_member = &make;
            // A member may have no use for some of the body's handlers (a
            // star that stands still has no step): the body says which.
            if constexpr (requires { Body::unused_handlers(row); })
                k->handlers &= ~Body::unused_handlers(row);
        }
        KindRegistrar{&parent_};
        for (const auto& m : members_) KindRegistrar{m.get()};
    }
    const Kind& parent() const { return parent_; }

private:
    static Instance* make(const Kind& k) {
        auto* b = new Body();
        family_access::bind(*b, k);
        return b;
    }
    Kind parent_;
    std::vector<std::unique_ptr<Kind>> members_;
};

}  // namespace eng

// Inside the body's class: its kind (the family's parent) and its row.
#define ENGINE_FAMILY_DECL(T, ROW)                                                    \
  public:                                                                             \
    static const ::eng::Kind& kind();                                                 \
    const ::eng::Kind& kind_of() const override { return *member_kind_; }             \
    const ROW& member() const { return *static_cast<const ROW*>(member_kind_->row); } \
    ::eng::Instance* clone_instance() const override { return new T(*this); }         \
                                                                                      \
  private:                                                                            \
    friend struct ::eng::family_access;                                               \
    const ::eng::Kind* member_kind_ = nullptr;                                        \
                                                                                      \
  public:

// In the body's .cpp: the family with its table and the collision handlers
// every member shares (`eng::contact<&T::handler>()`).
#define ENGINE_FAMILY(T, PARENT, TABLE, ...)                                             \
    const ::eng::Kind& T::kind() {                                                      \
        static const ::eng::Family<T> family(#T, ::eng::parent_kind<PARENT>(), TABLE,    \
                                             {__VA_ARGS__});                             \
        return family.parent();                                                         \
    }                                                                                   \
    [[maybe_unused]] static const ::eng::Kind& T##_family_registered = T::kind();
