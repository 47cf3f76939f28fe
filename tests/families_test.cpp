// Families of kinds, names checked at start-up, and collision handlers
// declared once with their kind.
#include "engine/world/family.h"
#include "engine/world/names.h"
#include "mechanisms/sliding_blocks.h"
#include "test_world.h"
#include "walls/cubo_wall_master.h"

using namespace cubo_test;

namespace {

struct piece_row {
    const char* kind;
    double size;
};

// A family whose parent is also its first member, as the hit-point-4 wall is.
class test_piece : public eng::Instance {
    ENGINE_FAMILY_DECL(test_piece, piece_row)
public:
    double size = 0;
    void on_create() override { size = member().size; }
    void describe(eng::FieldVisitor& f) override { f("size", size); }
};
constexpr piece_row kPieces[] = {{"test_piece", 1}, {"test_piece_big", 2}, {"test_piece_huge", 3}};
ENGINE_FAMILY(test_piece, eng::Instance, kPieces)

// A family whose parent only stands for its members.
class test_spark : public eng::Instance {
    ENGINE_FAMILY_DECL(test_spark, piece_row)
};
constexpr piece_row kSparks[] = {{"test_spark_red", 1}, {"test_spark_blue", 2}};
ENGINE_FAMILY(test_spark, eng::Instance, kSparks)

// A kind that meets the pieces by their type and the sparks by name. The row
// for the huge piece comes before the family's row, so it wins for that one.
class test_walker : public eng::Instance {
    ENGINE_KIND_DECL(test_walker)
public:
    std::vector<std::string> met;
    void meet_piece(test_piece& p) { met.push_back("piece " + p.kind_of().name); }
    void meet_named(eng::Instance& s) { met.push_back("named " + s.kind_of().name); }
};
ENGINE_KIND(test_walker, eng::Instance, eng::contact<&test_walker::meet_named>("test_piece_huge"),
            eng::contact<&test_walker::meet_named>("test_spark"),
            eng::contact<&test_walker::meet_piece>())

class Families : public ::testing::Test {
protected:
    void SetUp() override {
        bare_world();
        eng::world().add_room(room("R"));
        eng::world().start();
    }
};

TEST_F(Families, MembersAreTheBodyBoundToTheirRow) {
    struct Case {
        const char* kind;
        double size;
    };
    for (const Case& c : {Case{"test_piece", 1}, Case{"test_piece_big", 2}, Case{"test_piece_huge", 3}}) {
        auto* p = static_cast<test_piece*>(eng::create(*kind(c.kind), 0, 0));
        EXPECT_EQ(p->kind_of().name, c.kind);
        EXPECT_EQ(p->size, c.size) << c.kind;
        EXPECT_TRUE(p->is<test_piece>()) << c.kind;  // the parent matches every member
    }
    EXPECT_EQ(eng::count<test_piece>(), 3);
    EXPECT_EQ(count_of("test_piece_big"), 1);
    // The parent of the sparks is no member: it cannot be placed, only tested against.
    EXPECT_FALSE(kind("test_spark")->placeable());
    EXPECT_TRUE(kind("test_spark_blue")->is(kind("test_spark")));
}

TEST_F(Families, OneRowDeclaresAPairAndIsTheOnlyDispatch) {
    eng::create(*kind("test_piece_big"), 0, 0);
    eng::create(*kind("test_piece_huge"), 0, 0);
    eng::create(*kind("test_spark_blue"), 0, 0);
    auto* w = eng::create<test_walker>(0, 0);
    eng::Sprite cell;
    cell.name = "families_test_cell";
    cell.w = cell.h = 12;
    cell.mask_right = cell.mask_bottom = 12;
    cell.frames.push_back(eng::Image{12, 12, std::vector<uint32_t>(144, 0xFFFFFFFF)});
    const eng::Sprite* sp = eng::assets::add_sprite(cell);
    for (eng::Instance* i : eng::world().list()) i->sprite = sp;
    eng::world().step();
    EXPECT_EQ(w->met, (std::vector<std::string>{"piece test_piece_big", "named test_piece_huge",
                                                "named test_spark_blue"}));
    EXPECT_FALSE(test_piece::kind().handles(&test_walker::kind()));  // one side only
    // A row naming no kind matches nothing, and the start-up check names it.
    const eng::Kind lost("families_test_lost", nullptr, nullptr,
                         {eng::contact<&test_walker::meet_named>("test_spark_green")});
    EXPECT_EQ(lost.unknown_contacts(), std::vector<std::string>{"test_spark_green"});
}

// A name that no kind or member bears is found before the game starts, and
// the start-up stops naming it.
TEST(NamesAtStartUp, AMisspeltMemberOrFieldStopsTheStartUpNamingIt) {
    EXPECT_TRUE(eng::name_problems().empty());
    const eng::KindName wall{"cubo_wall_03_hihg", &cubo_wall_master::kind};
    const eng::KindName not_a_wall{"movable_wall", &cubo_wall_master::kind};
    const eng::KindName good{"cubo_wall_master", &cubo_wall_master::kind};
    const eng::FieldName<double> hp{good, "hit_points"};
    const eng::FieldName<double> real_hp{good, "hp"};
    const eng::FieldName<std::string> hp_as_text{good, "hp"};
    const std::vector<std::string> problems = eng::name_problems();
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("'cubo_wall_03_hihg' is no member of the family 'cubo_wall_master'"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[0].find("cubo_wall_03_high"), std::string::npos);  // the members are listed
    EXPECT_NE(problems[1].find("'movable_wall' is no member"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("has no field 'hit_points'"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("has no field 'hp'"), std::string::npos) << problems[3];
    EXPECT_EXIT(eng::stop_on_name_problems(), ::testing::ExitedWithCode(1), "cubo_wall_03_hihg");
}

}  // namespace
