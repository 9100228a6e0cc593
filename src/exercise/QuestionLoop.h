#pragma once
#include <array>
#include <string>

#include "model/PassageModel.h"
#include "model/Random.h"
#include "screen/Screen.h"

namespace zorvin {

struct Program;

// One whole exercise over the loaded passage, results board and review included. The exercise
// is the program's flow: it reads or changes every part of the program but the start-up note.
void runExercise(Program& program);

// The exercise's key reader: 1-3 and 27 are returned; F1, F10, Up and Down act and give 0.
// Between them the help page, the dictionary and the pane reach most of the program.
int readExerciseKey(Program& program);

// Which answer (1..3, in file order) each answer window 1..3 shows; entry 0 is unused.
using AnswerOrder = std::array<int, 4>;
AnswerOrder chooseAnswerOrder(Random& random);

std::string pickPraiseWord(Random& random);
std::string pickWrongWord(Random& random);

// The text written in answer window `window`: the answer and the window's digit, broken
// onto the window's second row when one row cannot hold it (in the screen's width).
std::string answerWindowText(const Screen& screen, const Passage& passage, int gap, int answer,
                             int window);

}  // namespace zorvin
