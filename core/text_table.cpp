// Every text of the game in English and Portuguese. Texts the screens show are
// used as they stand; the level lines are the pages of each level's opening
// dialog. A control hint is three entries in a row: keyboard and mouse, gamepad,
// touch; only the one for the build's input is shown. U+2029 at the end of some
// entries belongs to the text.
#include "core/text_table.h"

namespace core {
namespace {

using A = TextArray;
// A macro and not a constant, because the compiler joins neighbouring string literals: NA " -
// tocar no ecrã" becomes the single entry "NÃO DISPONÍVEL - tocar no ecrã". A comma after NA would
// start a new entry instead, making the array longer and moving the entries behind it away from
// the place hint_start gives.
#define NA "NÃO DISPONÍVEL"
// Joined to the literal before it in the same way, so it ends that entry and adds none of its own:
// the English list of A_lvl_24_dialog_input has five entries, the last three ending in this
// character. Written as a separate entry it would become a page of its own.
#define PS "\u2029"
// The text array of CoreData and its name.
#define FIELD(name) &CoreData::name, #name

// Shared by the six MODE 1 levels whose number ends in 0, each row taking its own copy. build()
// reads this vector and the next, so text_table() must not be called from another file's static
// initialiser, which could run before they are constructed.
const std::vector<std::string> kSpecialEn(5, "...n/a...");
// Five entries, as in kSpecialEn. set_text_placeholders sizes an array from its English list alone
// and fill_texts later replaces it with a whole list, so unequal counts would make the number of
// pages depend on the language.
const std::vector<std::string> kSpecialPt(5, NA);

// Gives n copies of the placeholder to a level that has no Portuguese lines. The count is kept by
// hand and must equal the row's English entries: A_lvl_19_dialog_input has three pages and asks
// for pt_pages(3). Rows with a control hint spell their list out instead, because some of its
// entries add the keys or buttons to the placeholder.
std::vector<std::string> pt_pages(size_t n) { return std::vector<std::string>(n, NA); }

// Makes every row anew and returns the table by value; text_table() calls it once. A new row needs
// a string vector of the same name in CoreData, since FIELD takes both the member pointer and the
// name from one word. A level's row must also keep the pattern A_lvl_NN_dialog_input or
// B_lvl_NN_dialog_input, because level_entry finds it by that text. A level without a row, such as
// level 2 of MODE 1, simply has no opening pages.
std::vector<TextArray> build() {
    // FIELD fills the first two members of a row; then come the creation state, hint_start, the
    // English list and the Portuguese list. hint_start counts from 0 and serves both lists, so the
    // triplet must sit at the same place in each, and a page put in before it means raising the
    // number. In A_lvl_36_dialog_input it is 3: entries 3, 4 and 5 are the hints, and a gamepad
    // build shows entries 0, 1, 2, 4, 6 and 7. Rows marked Empty have no entries until fill_texts
    // runs, so their arrays must not be indexed earlier.
    return {
        // --- screen texts ---
        {FIELD(intro_DAR_dialog), A::Blank, -1, {"DARVEL TELBO"}, {"DARVEL TELBO"}},
        {FIELD(intro_presents_dialog), A::Blank, -1, {"#presents"}, {"#apresenta"}},
        {FIELD(menu_back_btn_dialog), A::Blank, -1, {"back"}, {"voltar"}},
        {FIELD(menu_record_dlg), A::Empty, -1,
         {"Pieces Collected: ", " Moves: ", " Blocks: "},
         {"Peças Colecionadas: ", " Movimentos: ", " Blocos: "}},
        {FIELD(menu_level_unlocked_dlg), A::Empty, -1,
         {"LEVEL ", " IS NOW UNLOCKED"}, {"NÍVEL ", " DESBLOQUEADO"}},
        {FIELD(pause_dlg), A::Empty, -1,
         {"level ", "resume", "quit", "restart"},
         {"nível ", "continuar", "desistir", "recomeçar"}},
        {FIELD(score_dlg_title), A::Empty, -1, {"stage clear"}, {"nível terminado"}},
        {FIELD(score_dlg_btns), A::Empty, -1,
         {"menu", "replay", "next"}, {"menu", "repetir", "seguinte"}},
        {FIELD(opt_music_dlg), A::Blank, -1, {"music"}, {"música"}},
        {FIELD(opt_sfx_dlg), A::Blank, -1, {"sound effects"}, {"efeitos sonoros"}},
        {FIELD(opt_screen_shake_dlg), A::Blank, -1, {"screen shake"}, {"efeitos de câmara"}},
        {FIELD(opt_screen_shake_value_dlg), A::Blank, -1, {"off", "on"}, {"desligado", "ligado"}},
        {FIELD(opt_language_dlg), A::Blank, -1, {"language"}, {"idioma"}},
        {FIELD(opt_language_value_dlg), A::Blank, -1,
         {"english", "português"}, {"english", "português"}},
        {FIELD(opt_data_dlg), A::Blank, -1, {"erase data"}, {"apagar dados"}},
        {FIELD(opt_data_value_dlg), A::Blank, -1, {"no", "yes"}, {"não", "sim"}},
        {FIELD(opt_data_value_question_dlg), A::Blank, -1, {"Are you sure?"}, {"Confirmar?"}},
        {FIELD(opt_data_value_confirmation_dlg), A::Blank, -1, {"no", "yes"}, {"não", "sim"}},

        // --- level lines, MODE 1 ---
        {FIELD(A_lvl_01_dialog_input), A::Dots, 2,
         {"Cubo, a small cube, set out after the lost pieces.",
          "Once moving, Cubo slid until a wall stopped it.",
          "Move with the W, A, S and D keys.",
          "Move with the D-pad.",
          "Swipe to move."},
         {NA, NA, NA " - teclas W, A, S e D", NA " - botões direcionais", NA " - deslizar o dedo"}},
        {FIELD(A_lvl_04_dialog_input), A::Dots, 1,
         {"A cracked wall stood before the goal.",
          "Left click to shoot toward the mouse.",
          "Aim with the right stick and press O to shoot.",
          "Tap where Cubo should shoot."},
         {NA, NA " - clique esquerdo", NA " - analógico direito e O", NA " - tocar no ecrã"}},
        {FIELD(A_lvl_07_dialog_input), A::Dots, -1,
         {"A broken wall stops no slide. Cubo took care."},
         pt_pages(1)},
        {FIELD(A_lvl_09_dialog_input), A::Dots, -1,
         {"Past this room, the first world kept a secret.",
          "Only the keys of all nine levels open the tenth."},
         pt_pages(2)},
        {FIELD(A_lvl_10_dialog_input), A::Dots, -1,
         kSpecialEn, kSpecialPt},
        {FIELD(A_lvl_11_dialog_input), A::Dots, -1,
         {"In the second world, the walls were tougher.",
          "Some took several shots to break."},
         pt_pages(2)},
        {FIELD(A_lvl_13_dialog_input), A::Dots, -1,
         {"The road was long. Cubo planned every slide.",
          "Few moves would earn Cubo the watch."},
         pt_pages(2)},
        {FIELD(A_lvl_16_dialog_input), A::Dots, -1,
         {"Some walls stopped Cubo too soon.",
          "It shot them down and slid on to the wall beyond."},
         pt_pages(2)},
        {FIELD(A_lvl_19_dialog_input), A::Dots, -1,
         {"The end of the second world was near.",
          "This time Cubo tried not to break a single wall.",
          "Nine keys would open the world's tenth level."},
         pt_pages(3)},
        {FIELD(A_lvl_20_dialog_input), A::Dots, -1,
         kSpecialEn, kSpecialPt},
        {FIELD(A_lvl_21_dialog_input), A::Dots, -1,
         {"In the third world some walls stood high and some lay low.",
          "Seen from above, they stopped Cubo as any wall did.",
          "Cubo looked for the one that ended its slide."},
         pt_pages(3)},
        {FIELD(A_lvl_24_dialog_input), A::Dots, 2,
         {"Cubo learned to see the world another way.",
          "From the side, high and low walls let it pass.",
          "Change the view with Q, E or the mouse wheel." PS,
          "Change the view with L1 or R1." PS,
          "... n/a..." PS},
         {NA, NA, NA " - Q ou E, ou a roda do rato" PS, NA " - L1 ou R1", NA}},
        {FIELD(A_lvl_26_dialog_input), A::Dots, -1,
         {"Walls everywhere. Cubo had to shoot through.",
          "It broke only the walls in its way."},
         pt_pages(2)},
        {FIELD(A_lvl_29_dialog_input), A::Dots, -1,
         {"The third world's last room was a long one.",
          "Cubo counted every slide and wasted none.",
          "Without this key, the tenth stayed shut."},
         pt_pages(3)},
        {FIELD(A_lvl_30_dialog_input), A::Dots, -1,
         kSpecialEn, kSpecialPt},
        {FIELD(A_lvl_31_dialog_input), A::Dots, -1,
         {"The fourth world moved on its own." PS,
          "Belts and arrows carried Cubo along.",
          "Cubo watched where each one led."},
         pt_pages(3)},
        {FIELD(A_lvl_32_dialog_input), A::Dots, -1,
         {"A mirror stood in the middle of the room.",
          "Cubo's shots bounced off it toward hidden walls.",
          "Now it could shoot around corners."},
         pt_pages(3)},
        {FIELD(A_lvl_33_dialog_input), A::Dots, -1,
         {"Two strange doors glowed in the dark.",
          "Whatever slid into one came out of the other.",
          "Cubo slid in without fear."},
         pt_pages(3)},
        {FIELD(A_lvl_36_dialog_input), A::Dots, 3,
         {"Not every wall here was what it seemed.",
          "Cubo remembered the world as it once looked.",
          "The classic view showed the room as it truly was.",
          "Q or the mouse wheel brings the classic view." PS,
          "Press L1 to reach the classic view." PS,
          "...n/a...",
          "Cubo looked closely before every slide.",
          "The goal was nearer than it seemed."},
         {NA, NA, NA, NA " - Q ou a roda do rato", NA " - L1", NA, NA, NA}},
        {FIELD(A_lvl_39_dialog_input), A::Dots, -1,
         {"The end of the fourth world.",
          "The keys of nine levels open the tenth."},
         pt_pages(2)},
        {FIELD(A_lvl_40_dialog_input), A::Dots, -1,
         kSpecialEn, kSpecialPt},
        {FIELD(A_lvl_41_dialog_input), A::Dots, -1,
         {"In the fifth world, shot blocks slid away.",
          "A shot at a switch sent a block sliding."},
         pt_pages(2)},
        {FIELD(A_lvl_43_dialog_input), A::Dots, -1,
         {"One wall in this room obeyed Cubo.",
          "A shot took hold of it, and the arrows steered it.",
          "Cubo led it aside without breaking a thing."},
         pt_pages(3)},
        {FIELD(A_lvl_46_dialog_input), A::Dots, -1,
         {"Platforms drifted back and forth.",
          "Cubo waited, then rode one to the goal."},
         pt_pages(2)},
        {FIELD(A_lvl_49_dialog_input), A::Dots, -1,
         {"Cubo was tired, but nearly done.",
          "Two worlds remained after this one.",
          "A shot cleared the shaft,",
          "and then it dropped onto the passing platform."},
         pt_pages(4)},
        {FIELD(A_lvl_50_dialog_input), A::Dots, -1,
         kSpecialEn, kSpecialPt},
        {FIELD(A_lvl_51_dialog_input), A::Dots, -1,
         {"The sixth world was locked.",
          "A door barred the way; its key lay in the room.",
          "Cubo brought the key, and the door opened." PS},
         pt_pages(3)},
        {FIELD(A_lvl_59_dialog_input), A::Dots, -1,
         {"Cubo could see the end of its journey.",
          "Every world had taught it something:",
          "to slide, to shoot, to look at things another way.",
          "One last special level waited beyond.",
          "And after it, the way home."},
         pt_pages(5)},
        {FIELD(A_lvl_60_dialog_input), A::Dots, -1,
         kSpecialEn, kSpecialPt},

        // --- level lines, MODE 2 ---
        {FIELD(B_lvl_01_dialog_input), A::Dots, 1,
         {"Far away, another cube woke in a strange land.",
          "Move with the W, A, S and D keys.",
          "Move with the D-pad.",
          "Swipe to move."},
         {NA, NA " - teclas W, A, S e D", NA " - botões direcionais", NA " - deslizar o dedo"}},
        {FIELD(B_lvl_04_dialog_input), A::Dots, 1,
         {"Here too, walls stood in the way.",
          "Left click to shoot toward the mouse.",
          "Aim with the right stick and press O to shoot.",
          "Tap where the cube should shoot."},
         {NA, NA " - clique esquerdo", NA " - analógico direito e O", NA " - tocar no ecrã"}},
    };
}

#undef NA
#undef PS
#undef FIELD

}  // namespace

// The reference stays good until the program ends. level_entry hands out pointers to rows, which
// relies on the table never growing or being rebuilt after the first call.
const std::vector<TextArray>& text_table() {
    // Built at the first call and kept; the language guarantees that this happens once even if
    // several threads arrive together. A change of language only copies the other list of each row
    // into CoreData and does not come back to build().
    static const std::vector<TextArray> table = build();
    // Handed out as const because both languages must stay intact for the next switch. fill_texts
    // copies the lists, so a change made to an array in CoreData does not reach the table and is
    // lost at the next fill.
    return table;
}

}  // namespace core
