#pragma once
// What the exercise's screens mean, told beside their cells: the passage shown so far with
// the answers of the gap that waits, the review, and the results board.

#include <string>
#include <utility>
#include <vector>

#include "exercise/QuestionLoop.h"
#include "model/ChosenPassage.h"
#include "model/ExerciseState.h"
#include "model/ScreenLayout.h"
#include "platform/ScreenMeaning.h"
#include "screen/Screen.h"

namespace zorvin {

// The passage up to the current gap and, when order is given, its three answer windows in
// the question pane of panes.
void tellPassage(Screen& screen, const ChosenPassage& chosen, const ExerciseState& ex,
                 const PaneCorners& panes, const AnswerOrder* order);
// The whole passage, as the review shows it.
void tellReview(Screen& screen, const ChosenPassage& chosen);
// The board: each row a label and its figure (both stored texts), and the closing text.
void tellBoard(Screen& screen, const std::vector<std::pair<std::string, int>>& rows,
               std::string_view closing);

}  // namespace zorvin
