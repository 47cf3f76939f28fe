#include "core/save_file.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <variant>

#include "core/core_data.h"
#include "engine/io/files.h"
#include "engine/world/world.h"

namespace {

// The start-up sweep may clear what a save cut short left of this file only.
[[maybe_unused]] const bool kSaveFileNamed = (eng::files::add_saved_name(kSaveFileName), true);

// A saved field of CoreData, as the table states it.
struct SavedField {
    core::Saved saved;
    std::variant<double*, std::string*, core::Records*, core::Stars*> field;
    std::variant<double, std::string, core::Records, core::Stars> creation;
};

// The saved fields, in the file's order of access (a place's fields in the
// table's order).
std::vector<SavedField> saved_fields(CoreData& c) {
    std::vector<SavedField> out;
    c.each_field([&](std::string_view, auto& field, const core::Saved& saved, auto creation) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(field)>, core::Texts>)
            if (saved.is_saved()) out.push_back({saved, &field, creation()});
    });
    std::stable_sort(out.begin(), out.end(), [](const SavedField& a, const SavedField& b) {
        return a.saved.place < b.saved.place;
    });
    return out;
}

// One key and the number behind it (or the text, for "language_code").
struct KeyVisitor {
    virtual ~KeyVisitor() = default;
    virtual void number(const std::string& section, const std::string& key, double& field,
                        double absent) = 0;
    virtual void text(const std::string& section, const std::string& key, std::string& field,
                      const std::string& absent) = 0;
};

std::string key_of(const core::Saved& s, const std::string& index) {
    return s.prefix + index + s.postfix + s.suffix;
}

double absent_of(const core::Saved& s, double creation) { return s.absent.value_or(creation); }

// Another part of the game could have shortened an array; the walk must still
// find every entry it names, and an entry it adds starts from its creation value.
template <class T>
void ensure(std::vector<T>& v, const std::vector<T>& creation) {
    if (v.size() < creation.size())
        v.insert(v.end(), creation.begin() + static_cast<std::ptrdiff_t>(v.size()), creation.end());
}

// The keys of one entry of an indexed field: a number, or the stars of a level.
void visit_entry(KeyVisitor& v, const SavedField& f, size_t i) {
    const core::Saved& s = f.saved;
    const std::string I = std::to_string(i);
    if (auto* stars = std::get_if<core::Stars*>(&f.field)) {
        const core::Stars& made = std::get<core::Stars>(f.creation);
        ensure(**stars, made);
        ensure((**stars)[i], made[i]);
        for (size_t k = 0; k < made[i].size(); ++k)
            v.number(s.section, key_of(s, I + std::to_string(k)), (**stars)[i][k],
                     absent_of(s, made[i][k]));
    } else {
        core::Records& r = *std::get<core::Records*>(f.field);
        const core::Records& made = std::get<core::Records>(f.creation);
        ensure(r, made);
        v.number(s.section, key_of(s, I), r[i], absent_of(s, made[i]));
    }
}

// One walk over the 724 keys in their order of access; the writer, the reader
// and the key list all use it, so they can never disagree on a name or an order.
// The fields that share a place are walked together, index by index.
void walk_keys(CoreData& c, KeyVisitor& v) {
    const std::vector<SavedField> fields = saved_fields(c);
    for (size_t a = 0; a < fields.size();) {
        size_t b = a;
        while (b < fields.size() && fields[b].saved.place == fields[a].saved.place) ++b;
        const core::Saved& s = fields[a].saved;
        if (s.entries == 0) {
            for (size_t k = a; k < b; ++k) {
                const SavedField& f = fields[k];
                const std::string key = key_of(f.saved, "");
                if (auto* d = std::get_if<double*>(&f.field))
                    v.number(f.saved.section, key, **d,
                             absent_of(f.saved, std::get<double>(f.creation)));
                else
                    v.text(f.saved.section, key, *std::get<std::string*>(f.field),
                           std::get<std::string>(f.creation));
            }
        } else {
            for (size_t i = 0; i < static_cast<size_t>(s.entries); ++i)
                for (size_t k = a; k < b; ++k) visit_entry(v, fields[k], i);
        }
        a = b;
    }
}

struct Writer : KeyVisitor {
    eng::Ini& ini;
    explicit Writer(eng::Ini& i) : ini(i) {}
    void number(const std::string& s, const std::string& k, double& f, double) override {
        ini.write_real(s, k, f);
    }
    void text(const std::string& s, const std::string& k, std::string& f,
              const std::string&) override {
        ini.write_string(s, k, f);
    }
};

struct Reader : KeyVisitor {
    eng::Ini& ini;
    explicit Reader(eng::Ini& i) : ini(i) {}
    void number(const std::string& s, const std::string& k, double& f, double absent) override {
        // A value that is not a finite number (a hand edit, garbage) reads as
        // the key's default, like an absent key.
        f = ini.read_real(s, k, absent);
    }
    void text(const std::string& s, const std::string& k, std::string& f,
              const std::string& absent) override {
        f = ini.read_string(s, k, absent);
    }
};

struct Lister : KeyVisitor {
    std::vector<SaveKey> keys;
    void number(const std::string& s, const std::string& k, double&, double) override {
        keys.push_back({s, k});
    }
    void text(const std::string& s, const std::string& k, std::string&,
              const std::string&) override {
        keys.push_back({s, k});
    }
};

}  // namespace

bool save_game(CoreData& c, std::string_view name) {
    eng::Ini ini;
    ini.open(name);
    Writer w(ini);
    walk_keys(c, w);
    if (ini.close()) return true;
    // The old file stays whole; the game carries on with what CoreData holds.
    std::fprintf(stderr, "cubo: could not store the save file %.*s; the previous one is kept\n",
                 static_cast<int>(name.size()), name.data());
    return false;
}

void load_game(CoreData& c, std::string_view name) {
    eng::Ini ini;
    ini.open(name);
    Reader r(ini);
    walk_keys(c, r);
    c.update_volumes = 1;
    ini.close();
}

// Only a store that stands is written or read: one made afresh for the call
// would write its creation values over the player's file.
bool save_game(std::string_view name) {
    CoreData* c = eng::first<CoreData>();
    return c && save_game(*c, name);
}

void load_game(std::string_view name) {
    if (CoreData* c = eng::first<CoreData>()) load_game(*c, name);
}

std::vector<SaveKey> save_keys() {
    CoreData scratch;
    Lister l;
    walk_keys(scratch, l);
    return l.keys;
}
