#pragma once
// The question the options screen asks before it erases the save: a box in
// the middle of the screen with "Are you sure?" near its lower edge, and the
// two answers "no" and "yes" in the places of the erase row's two texts. The
// boxes take no key and no click: the screen's controller chooses the answer,
// sizes the chosen one, and closes the boxes by writing their fields.
#include "engine/world/family.h"
#include "engine/world/world.h"
#include "options/options_box.h"

class option_05_value_confirmation : public options_box {
    ENGINE_KIND_DECL(option_05_value_confirmation)
public:
    void on_create() override;

protected:
    void settings() override;
};

struct erase_answer_member {
    const char* kind;
    double answer;  // the controller's `delete` that chooses it: -1 no, 1 yes
    int text;       // its entry of CoreData's answers
    double text_halign;  // "no" begins where the row's name begins, "yes" ends where its value ends
};

class erase_answer : public options_box {
    ENGINE_FAMILY_DECL(erase_answer, erase_answer_member)
public:
    double answer() const { return member().answer; }

protected:
    void settings() override;
};

// The size a chosen answer is held at.
inline constexpr double kChosenAnswerSize = 1.85;

// Runs f on every live answer standing for `answer` (-1 no, 1 yes). A
// question asked again while the last one's answers still fade out reaches
// those too, as it does every box of their kind.
template <class F>
void for_each_answer(double answer, F&& f) {
    eng::for_each<erase_answer>([&](erase_answer& a) {
        if (a.answer() == answer) f(a);
    });
}
// While an answer shows, even faintly, the erase row's own two texts give
// it their places: the answers stand where they stand, and drawn together
// the two would run over each other while the question fades in and out.
inline bool erase_answers_show() {
    bool shows = false;
    eng::for_each<erase_answer>([&](erase_answer& a) { shows = shows || a.image_alpha > 0; });
    return shows;
}

// Runs f on every box of the question: the question and both answers.
template <class F>
void for_each_erase_box(F&& f) {
    eng::for_each<option_05_value_confirmation>([&](dialog_box& b) { f(b); });
    eng::for_each<erase_answer>([&](dialog_box& b) { f(b); });
}
