// The levels' kept proofs (tests/proofs/): each level's complete search, made
// once by scripts/prove_levels.sh, holds the level rules here without a test
// run searching any level to its end. A proof is keyed by its room and by the
// sources that decide play; a stale one fails one test that names every stale
// level and the command that makes them again. Each proof's figures must keep
// rules a to f, save the breaks listed below; a proof whose searches stopped
// at their bounds is named as incomplete (skipped) wherever it cannot decide a
// rule. Every witness script a proof holds is played again in the game, and
// rooms/LEVELS.md's table of figures must be the one the proofs give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/rules.h"
#include "engine/rooms/room_parse.h"
#include "test_world.h"
#include "tools/level_checker.h"
#include "tools/level_proof.h"
#include "tools/proof_key.h"
#include "tools/proof_rules.h"
#include "tools/proof_store.h"
#include "tools/room_pieces.h"

using namespace level_check;

namespace {

const std::string kRoot = CUBO_SOURCE_DIR;

#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The rules each level breaks today, as its kept proof shows them: a level
// leaves this table when its redesign keeps them (the test says when).
// Each entry's value holds the broken rules' letters and nothing else.
const std::map<std::string, std::string> kKnownBreaks = {
    // A keyless 4 below the target of 5 (presses mid-slide, the view keys): to redraw.
    {"Level_23", "acd"},
    // A copycat's press into a wall finishes with no counted move and without the key.
    {"Level_3_Prototype", "d"},
};

std::string remake_hint(const std::string& room) {
    return std::string("make it again: ") + kRemakeCommand + " " + room;
}

TEST(KeptProofs, MatchTheirRoomsAndThePlaySources) {
    const std::vector<StaleProof> stale = stale_proofs(kRoot);
    if (stale.empty()) return;
    std::string msg = std::to_string(stale.size()) + " kept proofs are stale:\n";
    bool sources = false;
    for (const StaleProof& s : stale) {
        msg += "  " + s.room + ": " + s.why + "\n";
        sources = sources || s.why.find("play sources") != std::string::npos;
    }
    if (sources) {
        msg += "The play sources (tests/proofs/sources.txt) that changed since the proofs were made:\n";
        for (const std::string& f : changed_play_sources(kRoot)) msg += "  " + f + "\n";
    }
    msg += std::string("Make the stale ones again with `") + kRemakeCommand +
           "` (it builds cubo_check, searches them in parallel and writes rooms/LEVELS.md's table), "
           "and commit tests/proofs/ and rooms/LEVELS.md with the change.";
    ADD_FAILURE() << msg;
}

TEST(KeptProofs, TheTableInLevelsMdIsTheProofs) {
    EXPECT_EQ(levels_md_table(kRoot), proof_table(kRoot))
        << "rooms/LEVELS.md's table of the kept proofs is not the one they give: " << kRemakeCommand
        << " writes it (build/cubo_check --write-proof-table writes it alone)";
}

class LevelProof : public ::testing::TestWithParam<std::string> {
protected:
    JsonValue proof;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(read_proof(kRoot, GetParam(), proof, error)) << GetParam() << ": " << error << "; "
                                                                 << remake_hint(GetParam());
    }
};

TEST_P(LevelProof, KeepsTheLevelRules) {
    const std::string& room = GetParam();
    const auto scenery = scenery_pieces(kRoot);
    const auto named = scenery.find(room);
    const std::vector<RuleVerdict> verdicts =
        judge_proof(proof, named == scenery.end() ? std::set<std::string>{} : named->second);
    const auto known = kKnownBreaks.find(room);
    const std::string breaks = known == kKnownBreaks.end() ? "" : known->second;
    std::string incomplete;
    for (const RuleVerdict& v : verdicts) {
        const bool listed = breaks.find(v.rule) != std::string::npos;
        if (v.verdict == Verdict::broken && !listed)
            ADD_FAILURE() << room << " breaks rule " << v.rule << ": " << v.why;
        if (v.verdict != Verdict::broken && listed)
            ADD_FAILURE() << room << " no longer breaks rule " << v.rule << " (" << verdict_name(v.verdict)
                          << ": " << v.why << "): take it out of kKnownBreaks";
        if (v.verdict == Verdict::unsure) incomplete += std::string("\n  rule ") + v.rule + ": " + v.why;
    }
    if (!incomplete.empty())
        GTEST_SKIP() << room << "'s proof cannot decide every rule"
                     << (proof_complete(proof) ? "" : " (incomplete: " + proof_limits(proof) + ")") << ":"
                     << incomplete;
}

// Every finish a proof keeps is played again by the game's own runner from
// its script: from the save the search had, every level open, or, for the
// search without shots, the save of a player arriving there. A finish whose
// free hits its script does not fire is no run to play.
TEST_P(LevelProof, ItsWitnessesPlayAsFound) {
    // The stored solutions play the same rooms there (LevelSolution).
    if (kSanitized) GTEST_SKIP() << "some hundred runs of the game are for the normal build";
    const std::string& room = GetParam();
    const ProofRoom r = proof_room(room);
    std::set<std::pair<std::string, int>> played;
    const std::pair<const char*, int> searches[] = {
        {"every_level_open", kEveryLevelOpen}, {"without_shots", 0}, {"at_rest", kEveryLevelOpen}};
    for (const auto& [search, open] : searches) {
        for (const auto& [name, f] : proof["searches"][search]["finishes"].members) {
            if (f.is_null() || !f["realised"].yes()) continue;
            std::vector<std::string> script;
            std::string joined;
            for (const JsonValue& line : f["script"].items) {
                script.push_back(line.str());
                joined += line.str() + "\n";
            }
            if (script.empty() || !played.insert({joined, open}).second) continue;
            SCOPED_TRACE(std::string(search) + ", " + name + ": " + joined);
            CheckOptions o;
            o.open_levels = open;
            o.mode = r.game;
            const Replay got = replay_script(r.level, room, script, std::stol(script.back()) + 400, o);
            if (r.game == 1 && rules::is_final_level(r.level)) {
                // The way home shows no board: the level goes on by itself.
                EXPECT_NE(got.room, room) << "the script never finished the level; " << remake_hint(room);
                continue;
            }
            EXPECT_TRUE(got.board) << "the script never reached the board; " << remake_hint(room);
            EXPECT_EQ(got.moves, f["moves"].num()) << remake_hint(room);
            EXPECT_EQ(got.blocks, f["blocks"].num());
            EXPECT_EQ(got.key == 1, f["key"].yes());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelProof, ::testing::ValuesIn(proof_rooms(kRoot)),
                         [](const auto& info) { return info.param; });

// --- how the proofs are kept ---

// A proof is stale only when play could change: comments and layout aside.
TEST(ProofKey, ReadsSourcesAsTheCompilerDoes) {
    struct Case {
        const char* what;
        std::string a, b;
        bool same;
    };
    const std::string f = "int f(int a) {\n    return a + 1;  // one more\n}\n";
    const Case cases[] = {
        {"a comment changed", f, "int f(int a) {\n    return a + 1;  // one more, always\n}\n", true},
        {"a block comment added", f, "/* why */ int f(int a) {\n    return a + 1;\n}\n", true},
        {"the lines reflowed", f, "int f(int a)\n{ return a+1; }", true},
        {"a number changed", f, "int f(int a) {\n    return a + 2;\n}\n", false},
        {"two words run together", f, "intf(int a) {\n    return a + 1;\n}\n", false},
        {"blanks inside a string", "auto s = \"a b\";", "auto s = \"a  b\";", false},
        {"a comment's marks inside a string", "auto s = \"//a\";", "auto s = \"//b\";", false},
        {"a quote escaped inside a string", "auto s = \"\\\" // x\";", "auto s = \"\\\" // y\";", false},
        {"a header included from its new folder", "#include \"engine/world.h\"\nint x;",
         "#include \"engine/world/world.h\"\nint x;", true},
        {"a digit separator", "int n = 1'000; // a", "int n = 1'000; // b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string a = hash_hex(without_comments_and_layout(c.a));
        const std::string b = hash_hex(without_comments_and_layout(c.b));
        if (c.same) {
            EXPECT_EQ(a, b);
        } else {
            EXPECT_NE(a, b);
        }
    }
}

// A small tree of its own: two level rooms, one with a door, a play source
// for every room and one for the door's, and a proof of each keyed by them.
// Changing a room makes its proof stale, changing the shared source every
// proof, the door's only the proof of the room with a door; the changed file
// is named.
class ProofStore : public ::testing::Test {
protected:
    cubo_test::TempDir dir;
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir.file(path)).parent_path());
        std::ofstream(dir.file(path), std::ios::binary) << text;
    }
    void prove(const std::string& room) {
        std::vector<SourceHash> sources;
        std::string error;
        ASSERT_TRUE(play_sources(dir.path(), sources, error)) << error;
        write("tests/proofs/" + room + ".json",
              "{\"format\": " + std::to_string(kProofFormat) + ", \"room_key\": \"" + room_key(dir.path(), room) +
                  "\", \"play_key\": \"" + play_key(sources, room_kinds_of(dir.path(), room)) + "\"}");
    }
    void SetUp() override {
        write("rooms/order.txt", "Menu\nLevel_1\nLevel_2\n");
        write("rooms/Level_1.room", "instance level_records 0 0\n");
        write("rooms/Level_2.room", "instance level_records 0 0\nmap x=0 y=0 cell=12\ngrid\n.+.\nend\n");
        write("rooms/legend.txt", "legend + door\n");
        write("level/slide.cpp", "int slide() { return 1; }\n");
        write("mechanisms/door.cpp", "int door() { return 1; }\n");
        write(kProofSources, "level/\nmechanisms/\nmechanisms/door for door\n");
        prove("Level_1");
        prove("Level_2");
        std::string error;
        ASSERT_TRUE(write_sources_lock(dir.path(), error)) << error;
    }
    std::vector<std::string> stale() {
        std::vector<std::string> out;
        for (const StaleProof& s : stale_proofs(dir.path())) out.push_back(s.room + ": " + s.why);
        return out;
    }
};

TEST_F(ProofStore, NamesTheStaleProofsAndWhy) {
    using list = std::vector<std::string>;
    EXPECT_EQ(stale(), list{});
    write("level/slide.cpp", "int slide() { return 1; }  // a comment\n");
    EXPECT_EQ(stale(), list{}) << "a comment changes no play";
    std::filesystem::rename(dir.file("level/slide.cpp"), dir.file("level/slides.cpp"));
    EXPECT_EQ(stale(), list{}) << "nor a file's new name";
    std::filesystem::rename(dir.file("level/slides.cpp"), dir.file("level/slide.cpp"));

    write("mechanisms/door.cpp", "int door() { return 2; }\n");
    EXPECT_EQ(stale(), list{"Level_2: the play sources changed"}) << "the door's source is the door's rooms'";
    EXPECT_EQ(changed_play_sources(dir.path()), list{"mechanisms/door.cpp (changed)"});
    write("mechanisms/door.cpp", "int door() { return 1; }\n");

    write("level/slide.cpp", "int slide() { return 2; }\n");
    EXPECT_EQ(stale(), (list{"Level_1: the play sources changed", "Level_2: the play sources changed"}));
    EXPECT_EQ(changed_play_sources(dir.path()), list{"level/slide.cpp (changed)"});

    write("rooms/Level_1.room", "instance level_records 0 0\ninstance cubo_player 12 12\n");
    EXPECT_EQ(stale()[0], "Level_1: its room and the play sources changed");

    write("rooms/Level_3.room", "instance level_records 0 0\n");
    write("rooms/order.txt", "Menu\nLevel_1\nLevel_2\nLevel_3\n");
    EXPECT_EQ(stale().back(), "Level_3: no proof");
}

// --- the rules on a proof's figures ---

// A proof of one level with the searches' figures given: fewest, with and
// without the key, the fewest walls and the all-stars finish of the search
// with every level open, the all-stars run at rest and the dead ends.
struct Figures {
    const char* fewest = nullptr;  // "M B key realised" or nullptr: none found
    const char* without_key = nullptr;
    const char* fewest_blocks = nullptr;
    const char* all_stars = nullptr;
    const char* at_rest = nullptr;
    bool ended = true;
    int dead = 0;
};

std::string finish(const char* f) {
    if (!f) return "null";
    int moves = 0, blocks = 0, key = 0, realised = 0;
    std::sscanf(f, "%d %d %d %d", &moves, &blocks, &key, &realised);
    return "{\"moves\": " + std::to_string(moves) + ", \"blocks\": " + std::to_string(blocks) +
           ", \"key\": " + (key ? "true" : "false") + ", \"realised\": " + (realised ? "true" : "false") + "}";
}

JsonValue proof_of(int level, int game, const Figures& f) {
    const std::string limits = f.ended ? "\"\"" : "\"stopped after 60 s\"";
    const std::string search = "{\"target_moves\": 5, \"target_blocks\": 1, \"limits\": " + limits +
                               ", \"dead_ends\": " + std::to_string(f.dead) + ", \"finishes\": {\"fewest\": " +
                               finish(f.fewest) + ", \"with_key\": " + finish(f.all_stars) +
                               ", \"without_key\": " + finish(f.without_key) +
                               ", \"fewest_blocks\": " + finish(f.fewest_blocks) +
                               ", \"all_stars\": " + finish(f.all_stars) + "}}";
    const std::string rest = "{\"limits\": \"presses at rest only\", \"finishes\": {\"all_stars\": " +
                             finish(f.at_rest) + ", \"with_key\": " + finish(f.at_rest) +
                             ", \"fewest\": " + finish(f.at_rest) + "}}";
    const std::string text = "{\"level\": " + std::to_string(level) + ", \"game\": " + std::to_string(game) +
                             ", \"searches\": {\"every_level_open\": " + search + ", \"without_shots\": " + search +
                             ", \"at_rest\": " + rest + "}, \"pieces\": []}";
    JsonValue v;
    std::string error;
    EXPECT_TRUE(parse_json(text, v, error)) << error;
    return v;
}

TEST(ProofRules, AreJudgedOnlyAsFarAsTheSearchesReach) {
    struct Case {
        const char* what;
        int level, game;
        Figures f;
        const char* verdicts;  // a b c d e f: h holds, b broken, u unsure, w waived
    };
    const Case cases[] = {
        {"a level that keeps them", 12, 1, {"5 1 1 1", nullptr, "5 1 1 1", "5 1 1 1", "5 1 1 1"}, "hhhhhh"},
        {"beaten by a finish its script plays", 12, 1, {"3 1 1 1", nullptr, "3 1 1 1", "5 1 1 1", "5 1 1 1"}, "bhhhhh"},
        {"beaten only by hits no shot fires", 12, 1, {"3 1 1 0", nullptr, "5 1 1 1", "5 1 1 1", "5 1 1 1"}, "uhhhhh"},
        {"a search that stopped shows no rule kept",
         12, 1, {"5 1 1 1", nullptr, "5 1 1 1", "5 1 1 1", "5 1 1 1", false}, "uhuuhu"},
        {"stopped, but a short keyless finish was seen",
         12, 1, {"4 0 0 1", "4 0 0 1", "4 0 0 1", "5 1 1 1", "5 1 1 1", false}, "bhbbhu"},
        {"beaten at rest where the whole search stopped",
         12, 1, {"5 1 1 1", nullptr, "5 1 1 1", "5 1 1 1", "3 1 1 1", false}, "bhuuhu"},
        {"every star only with timing", 12, 1, {"5 1 1 1", nullptr, "5 1 1 1", "5 1 1 1", "7 1 1 1"}, "hbhhhh"},
        {"the blocks target not spent", 12, 1, {"5 0 1 1", nullptr, "5 0 1 1", "5 0 1 1", "5 0 1 1"}, "hhbhhh"},
        {"dead ends on a level before shots", 2, 1, {"5 1 1 1", nullptr, "5 1 1 1", "5 1 1 1", "5 1 1 1", true, 3}, "hhhhhb"},
        {"dead ends where shots may save them", 12, 1, {"5 1 1 1", nullptr, "5 1 1 1", "5 1 1 1", "5 1 1 1", true, 3}, "hhhhhu"},
        {"the way home", 62, 1, {"3 0 1 1", nullptr, "3 0 1 1", "3 0 1 1", "3 0 1 1"}, "whwhhh"},
        {"the second game", 4, 2, {"0 0 1 1", nullptr, "0 0 1 1", "0 0 1 1", "0 0 1 1"}, "hhwhhh"},
        {"the second game with no free finish", 4, 2, {"1 0 1 1", nullptr, "1 0 1 1", "1 0 1 1", "1 0 1 1"}, "bbwhhh"},
        {"the second game's keyless free finish", 4, 2, {"0 0 0 1", "0 0 0 1", "0 0 0 1", "0 0 1 1", "0 0 1 1"}, "hhwbhh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string got;
        for (const RuleVerdict& v : judge_proof(proof_of(c.level, c.game, c.f), {}))
            got += "hbuw"[static_cast<int>(v.verdict)];
        EXPECT_EQ(got, c.verdicts);
    }
}

// The pieces of a room, each taken out in a room of its own that still
// loads: the copycat, the arrow, the 2 x 2 block whole, the portals as a
// pair; the weak wall is named, not taken out.
TEST(RoomPieces, EachComesOutOfTheRoomWhole) {
    std::ifstream legend_file(kRoot + "/rooms/legend.txt");
    const std::string legend{std::istreambuf_iterator<char>(legend_file), std::istreambuf_iterator<char>()};
    const std::string room =
        "instance level_records 0 0\ninstance level_finisher 0 0\nmap x=0 y=0 cell=12\ngrid\n"
        "##########\n#G.....(.#\n#..MM....#\n#P.MM.>..#\n#..Y..1).#\n##########\nend\n"
        "instance cubo_inverted_copycat 96 12\n";
    cubo_test::TempDir dir;
    cubo_test::boot_game(dir.path());
    std::vector<std::string> names;
    for (const RoomPiece& p : room_pieces(room, legend)) {
        names.push_back(p.name);
        if (p.weak_wall) {
            EXPECT_TRUE(p.room_text.empty());
            EXPECT_EQ(p.x, 72);  // its cell's corner in the room
            EXPECT_EQ(p.y, 48);
            continue;
        }
        SCOPED_TRACE(p.name);
        eng::RoomDef def;
        std::string error;
        EXPECT_TRUE(eng::parse_room(p.room_text, "Level.room", def, error)) << error;
        const std::string rest = p.room_text.substr(p.room_text.find("grid"));
        // What the room without the piece no longer holds.
        const std::map<std::string, std::string> gone = {
            {"movable_wall", "M"}, {"portal", "()"}, {"cubo_copycat", "Y"}, {"speed_arrows_R", ">"}};
        if (auto g = gone.find(p.kind); g != gone.end()) {
            EXPECT_EQ(rest.find_first_of(g->second), std::string::npos);
        } else {
            EXPECT_NE(rest.find("# instance " + p.kind), std::string::npos);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"movable_wall at row 2, column 3", "speed_arrows_R at row 3, column 6",
                                               "cubo_copycat at row 4, column 3", "cubo_wall_01 at row 4, column 6",
                                               "cubo_inverted_copycat at 96,12 (line 12)", "the portals"}));
}

}  // namespace
