#pragma once
// What the exercise's screens mean, told beside their cells: the passage shown so far with
// the answers of the gap that waits, the review, and the results board.

#include <string>
#include <utility>
#include <vector>

#include "exercise/QuestionLoop.h"
#include "platform/ScreenMeaning.h"

namespace zorvin {

struct Program;

// The passage up to the current gap and, when order is given, its three answer windows.
void tellPassage(Program& program, const AnswerOrder* order);
// The whole passage, as the review shows it.
void tellReview(Program& program);
// The board: each row a label and its figure (both stored texts), and the closing text.
void tellBoard(Program& program, const std::vector<std::pair<std::string, int>>& rows,
               std::string_view closing);

}  // namespace zorvin
