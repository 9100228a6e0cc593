#pragma once
#include <array>
#include <string>

namespace zorvin {

struct Program;
class Random;

// One whole exercise over the loaded passage, results board and review included.
void runExercise(Program& program);

// The exercise's key reader: 1-3 and 27 are returned; F1, F10, Up and Down act and give 0.
int readExerciseKey(Program& program);

// Which answer (1..3, in file order) each answer window 1..3 shows; entry 0 is unused.
using AnswerOrder = std::array<int, 4>;
AnswerOrder chooseAnswerOrder(Random& random);

std::string pickPraiseWord(Program& program);
std::string pickWrongWord(Program& program);

// The text written in answer window `window`: the answer and the window's digit, broken
// onto the window's second row when one row cannot hold it.
std::string answerWindowText(const Program& program, int gap, int answer, int window);

}  // namespace zorvin
