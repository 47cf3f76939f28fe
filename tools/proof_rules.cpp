/*
 * Judges a proof's JSON against six rules and gives each a verdict with a reason. The entry point
 * bundles the three main searches and the targets into one struct of references, and each rule
 * picks the finishes it needs from them. The reasoning is one-sided throughout: a finish that was
 * found can count against a rule even if its search stopped, but the absence of a finish proves
 * something only when the search ended. The verdicts own their text, while the struct refers into
 * the proof and must not outlive it.
 */
#include "tools/proof_rules.h"

#include <cstdio>

#include "core/rules.h"

namespace level_check {

namespace {

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A search that stopped, or one that could not take something of the room
// exactly ("not exact"), shows no finish to be missing.
bool ended(const JsonValue& search) {
    // A null search counts as not ended, and so does one with an error, with "stopped" anywhere in
    // its limits, or with an entry under not_exact.
    return !search.is_null() && search["error"].is_null() &&
           search["limits"].str().find("stopped") == std::string::npos && search["not_exact"].items.empty();
}

bool found(const JsonValue& f) { return !f.is_null() && f.type == JsonValue::Type::object; }

// An error hides the other reasons. Otherwise the limits come first and each inexact item follows:
// limits "stopped" and one item "fan" give "stopped; not exact: fan".
std::string limits_of(const JsonValue& search) {
    if (search.is_null()) return "not made";
    if (!search["error"].is_null()) return search["error"].str();
    std::string out = search["limits"].str();
    for (const JsonValue& n : search["not_exact"].items) out += (out.empty() ? "not exact: " : "; not exact: ") + n.str();
    return out;
}

// "5 moves, 1 wall broken (mid-slide, shots)".
std::string finish_text(const JsonValue& f) {
    std::string how;
    const std::pair<const char*, const char*> flags[] = {
        {"mid_slide", "mid-slide"}, {"shots", "shots"}, {"views", "view"}, {"into_a_wall", "into a wall"},
        {"in_the_fade", "in the fade"}};
    for (const auto& [field, name] : flags)
        if (f[field].yes()) how += (how.empty() ? "" : ", ") + std::string(name);
    // The key is reported by its absence, unlike the flags above: 5 moves and 2 walls with shots
    // and no key read "5 moves, 2 walls (shots, no key)".
    if (!f["key"].yes()) how += (how.empty() ? "" : ", ") + std::string("no key");
    return num(f["moves"].num()) + " moves, " + num(f["blocks"].num()) + " walls" +
           (how.empty() ? "" : " (" + how + ")");
}

// A finish the search found breaks a rule only when its script plays it:
// one whose free hits no shot of its script fires is a finish that may be.
RuleVerdict broken_by(char rule, const JsonValue& f, const std::string& what) {
    if (f["realised"].yes()) return {rule, Verdict::broken, what + ": " + finish_text(f)};
    return {rule, Verdict::unsure,
            what + ", by a finish whose script does not fire every hit it takes: " + finish_text(f)};
}

RuleVerdict not_ended(char rule, const JsonValue& search, const std::string& what) {
    return {rule, Verdict::unsure, what + "; the search stopped (" + limits_of(search) + ")"};
}

struct Level {
    const JsonValue& every;      // every finish, every level open
    const JsonValue& no_shots;   // the same without shots
    const JsonValue& at_rest;    // presses at rest only
    // Decides which finish stands for every star, and takes the walls out of the judgement.
    bool second_game;
    bool way_home;               // no rules a and c
    // For the second game these are 0 and -1. The -1 is not compared with any count, since
    // within() skips the walls there and rule c is waived.
    double moves, blocks;        // the targets
};

// Of the finishes of one kind the three searches found (each search's are
// finishes of the game: a run at rest or without shots is one too), the one
// `better` puts first, a realised one before one that is not.
using Better = bool (*)(const JsonValue& a, const JsonValue& b, double moves);
const JsonValue& best(const Level& l, const char* kind, Better better) {
    // Starts from the widest search even if it found nothing, so the result may be no finish at
    // all and callers test it with found().
    const JsonValue* out = &l.every["finishes"][kind];
    for (const JsonValue* s : {&l.no_shots, &l.at_rest}) {
        const JsonValue& f = (*s)["finishes"][kind];
        if (!found(f)) continue;
        // On a tie the realised finish wins. If two finishes take 4 moves and only the second is
        // realised, the second is returned, and a rule it breaks is then reported as broken
        // instead of unsure.
        if (!found(*out) || better(f, *out, l.moves) ||
            (!better(*out, f, l.moves) && f["realised"].yes() && !(*out)["realised"].yes()))
            out = &f;
    }
    return *out;
}

// The unused target keeps the signature that `Better` asks for.
bool by_moves(const JsonValue& a, const JsonValue& b, double) { return a["moves"].num() < b["moves"].num(); }

// Within the moves target first, then fewer walls.
bool by_walls_within(const JsonValue& a, const JsonValue& b, double moves) {
    // With a target of 5, a finish of 5 moves and 3 walls goes before one of 6 moves and 1 wall;
    // walls are compared only when both lie on the same side of the target.
    const bool ia = a["moves"].num() <= moves, ib = b["moves"].num() <= moves;
    if (ia != ib) return ia;
    return a["blocks"].num() < b["blocks"].num();
}

// The finish with every star: in the second game, whose blocks star no
// count earns, the key and no counted move.
const JsonValue& all_stars(const Level& l, const JsonValue& search) {
    return search["finishes"][l.second_game ? "with_key" : "all_stars"];
}

bool within(const Level& l, const JsonValue& f) {
    return found(f) && f["moves"].num() <= l.moves && (l.second_game || f["blocks"].num() <= l.blocks);
}

// In the first game a finish must be strictly below the target to break the rule: with a target of
// 5, a fewest of 5 holds and 4 does not. The second game asks instead that a finish with the key
// and no counted move exists, so there a finish found is what makes the rule hold.
RuleVerdict rule_a(const Level& l) {
    if (l.way_home) return {'a', Verdict::waived, "the way home"};
    const JsonValue& s = l.every;
    if (l.second_game) {
        const JsonValue& k = best(l, "with_key", by_moves);
        if (found(k) && k["moves"].num() == 0) return {'a', Verdict::holds, "0 moves with the key"};
        if (ended(s)) return {'a', Verdict::broken, "no finish with the key and no counted move"};
        return not_ended('a', s, "no finish with the key and no counted move found");
    }
    const JsonValue& f = best(l, "fewest", by_moves);
    if (found(f) && f["moves"].num() < l.moves)
        return broken_by('a', f, "a finish beats the target of " + num(l.moves));
    if (ended(s)) return {'a', Verdict::holds, found(f) ? "fewest " + num(f["moves"].num()) : "no finish"};
    return not_ended('a', s, "no finish below " + num(l.moves) + " found");
}

RuleVerdict rule_b(const Level& l) {
    // Reads the at-rest search alone and not best(), because a finish from the other searches may
    // include presses made while something moves.
    const JsonValue& f = all_stars(l, l.at_rest);
    if (within(l, f) && (!l.second_game || f["moves"].num() == 0)) {
        if (!f["realised"].yes())
            return {'b', Verdict::unsure, "its script does not fire every hit it takes: " + finish_text(f)};
        return {'b', Verdict::holds, finish_text(f)};
    }
    if (ended(l.at_rest))
        return {'b', Verdict::broken,
                found(f) ? "the run with every star takes " + finish_text(f) : "no run at rest earns every star"};
    return not_ended('b', l.at_rest, "no run at rest with every star found");
}

RuleVerdict rule_c(const Level& l) {
    if (l.second_game) return {'c', Verdict::waived, "the second game"};
    if (l.way_home) return {'c', Verdict::waived, "the way home"};
    const JsonValue& s = l.every;
    const JsonValue& fewest = best(l, "fewest_blocks", by_walls_within);
    // Comes before the test for an ended search, since a finish already in hand counts however the
    // search went on.
    if (found(fewest) && fewest["moves"].num() <= l.moves && fewest["blocks"].num() < l.blocks)
        return broken_by('c', fewest, "a finish within the moves target breaks fewer walls than " + num(l.blocks));
    if (!ended(s)) return not_ended('c', s, "no finish within the targets breaks fewer walls found");
    // This single kept finish may hide a better one inside the target. With targets of 5 moves and
    // 3 walls, a kept finish of 7 moves and 1 wall says nothing of a 5-move finish with 2 walls,
    // so the verdict is unsure.
    const JsonValue& global = s["finishes"]["fewest_blocks"];
    if (found(global) && global["blocks"].num() < l.blocks)
        return {'c', Verdict::unsure,
                "the finish with the fewest walls lies beyond the moves target: " + finish_text(global)};
    const JsonValue& all = s["finishes"]["all_stars"];
    if (!within(l, all)) return {'c', Verdict::broken, "no finish within the moves target keeps the blocks target"};
    return {'c', Verdict::holds, "fewest walls within the target " + num(all["blocks"].num())};
}

RuleVerdict rule_d(const Level& l) {
    const JsonValue& s = l.every;
    const JsonValue& f = best(l, "without_key", by_moves);
    // Reaching the target exactly is enough to break this rule, unlike rule a: with a target of 5,
    // a finish of 5 moves without the key counts. One of 6 moves does not.
    if (found(f) && f["moves"].num() <= l.moves)
        return broken_by('d', f, "a finish within the moves target leaves the key");
    if (ended(s)) return {'d', Verdict::holds, found(f) ? "without the key: " + finish_text(f) : "no finish without the key"};
    return not_ended('d', s, "no finish within the target without the key found");
}

// Compares the optimum of the full room with the optimum found after each change to a piece.
// Findings are gathered over all pieces before the verdict is chosen, so the reason names every
// piece concerned.
RuleVerdict rule_e(const Level& l, const JsonValue& pieces, const std::set<std::string>& scenery) {
    const JsonValue& base = all_stars(l, l.every);
    std::string broken, unsure;
    auto add = [](std::string& to, const std::string& what) { to += (to.empty() ? "" : "; ") + what; };
    for (const JsonValue& p : pieces.items) {
        const std::string name = p["piece"].str();
        if (scenery.count(name)) continue;
        if (!p["searched"].yes()) {
            add(unsure, name + " " + p["change"].str() + " not searched (" + p["why"].str() + ")");
            continue;
        }
        const JsonValue& s = p["search"];
        if (!s["error"].is_null()) continue;  // the room is refused without it
        const JsonValue& f = all_stars(l, s);
        if (!found(f)) {
            if (!ended(s)) add(unsure, name + " " + p["change"].str() + ": the search stopped (" + limits_of(s) + ")");
            continue;  // no finish with every star is left
        }
        // Both counts must match. From a base of 5 moves and 2 walls, 5 and 2 without the piece
        // means it changes nothing, while 5 and 1 is a changed optimum. Without a base finish
        // nothing can match.
        const bool same = found(base) && f["moves"].num() == base["moves"].num() &&
                          f["blocks"].num() == base["blocks"].num();
        if (!same) continue;
        // Only an ended search proves the optimum equal; one that stopped might still have found a
        // better finish.
        if (ended(s)) add(broken, name + " " + p["change"].str() + " leaves the optimum " + finish_text(f));
        else add(unsure, name + " " + p["change"].str() + ": the same optimum so far, the search stopped");
    }
    // One piece shown to be idle settles the rule, whatever stayed unsure about the others.
    if (!broken.empty()) return {'e', Verdict::broken, broken};
    if (!unsure.empty()) return {'e', Verdict::unsure, unsure};
    return {'e', Verdict::holds, pieces.items.empty() ? "no piece to take out" : "every piece changes the optimum"};
}

RuleVerdict rule_f(const Level& l, int level) {
    const JsonValue& s = l.no_shots;
    if (!ended(s)) return not_ended('f', s, "dead ends not counted");
    // A negative count stands for no count and must stay apart from 0, which makes the rule hold.
    const double dead = s["dead_ends"].num(-1);
    if (dead == 0) return {'f', Verdict::holds, "no dead end"};
    if (dead < 0) return {'f', Verdict::unsure, "dead ends not counted"};
    const std::string what = num(dead) + " rest states reach no finish without a shot";
    // Before the fourth level a player on his first visit has no shots.
    if (!l.second_game && level <= rules::levels_open_before_shots) return {'f', Verdict::broken, what};
    return {'f', Verdict::unsure, what + "; with shots they are not counted"};
}

}  // namespace

const char* verdict_name(Verdict v) {
    switch (v) {
        case Verdict::holds: return "holds";
        case Verdict::broken: return "broken";
        case Verdict::unsure: return "unsure";
        case Verdict::waived: return "waived";
    }
    return "?";
}

bool proof_complete(const JsonValue& p) {
    const JsonValue& s = p["searches"];
    // Looks at the three main searches only; a piece search that stopped shows up in rule e
    // instead.
    return ended(s["every_level_open"]) && ended(s["without_shots"]) && ended(s["at_rest"]);
}

std::string proof_limits(const JsonValue& p) {
    // A proof stopped as a whole has one reason, which replaces those of its searches. The result
    // is empty when nothing stopped and all three searches ended.
    if (!p["stopped"].is_null()) return p["stopped"].str();
    std::string out;
    for (const char* name : {"every_level_open", "without_shots", "at_rest"}) {
        const JsonValue& s = p["searches"][name];
        if (!ended(s)) out += (out.empty() ? "" : "; ") + std::string(name) + ": " + limits_of(s);
    }
    return out;
}

std::vector<RuleVerdict> judge_proof(const JsonValue& p, const std::set<std::string>& scenery) {
    const JsonValue& s = p["searches"];
    const int level = static_cast<int>(p["level"].num());
    const bool second = p["game"].num() == 2;
    const JsonValue& every = s["every_level_open"];
    // The final-level test applies to the first game only, so a second-game level with the same
    // number does not get its waivers.
    const Level l{every, s["without_shots"], s["at_rest"], second,
                  !second && rules::is_final_level(level),
                  second ? 0 : every["target_moves"].num(), second ? -1 : every["target_blocks"].num()};
    // A stopped proof leaves rule e unsure without looking at its pieces; the other rules are
    // still judged on the searches it has.
    const RuleVerdict e = p["stopped"].is_null() ? rule_e(l, p["pieces"], scenery)
                                                 : RuleVerdict{'e', Verdict::unsure, p["stopped"].str()};
    return {rule_a(l), rule_b(l), rule_c(l), rule_d(l), e, rule_f(l, level)};
}

}  // namespace level_check
