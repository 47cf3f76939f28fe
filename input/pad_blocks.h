#pragma once
// The blocks of a gamepad handler's step, in the order it runs them. Each
// acts on every instance of the screen it drives and does nothing where none
// stands. A block that returns true ends the step: the blocks after it and
// the cursor's life cycle do not run in that step.
class gamepad_handler;
class pad_reader;

// The menus and the level select (pad_menus.cpp).
void pad_intro_skip(const pad_reader& pad);
void pad_press_start(const pad_reader& pad);
void pad_title_list(gamepad_handler& h, const pad_reader& pad);
bool pad_options_menu(gamepad_handler& h, const pad_reader& pad);
bool pad_level_select(gamepad_handler& h, const pad_reader& pad);

// The play of a level, while no opening lines stand (pad_play.cpp).
void pad_pause_request(const pad_reader& pad);
void pad_view_mode(const pad_reader& pad);
void pad_moves(gamepad_handler& h, const pad_reader& pad);

// The aim cursor and the pad's shot (pad_aim.cpp).
void pad_aim_and_shot(gamepad_handler& h, const pad_reader& pad);
void cursor_life_cycle();

// The text boxes of a level and of the cutscenes (pad_text_boxes.cpp).
void pad_opening_dialog(const pad_reader& pad);
void pad_pause_menu(gamepad_handler& h, const pad_reader& pad);
void pad_score_board(gamepad_handler& h, const pad_reader& pad);
void pad_cutscene_dialog(const pad_reader& pad);
