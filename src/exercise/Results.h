#pragma once

namespace zorvin {

struct Program;

// The results board of the exercise that has just ended and, after a finished passage and
// on the pupil's yes, the review, whose keys reach the help page and the dictionary as the
// exercise's do.
void showResults(Program& program);

// The grade in percent: a first-try gap counts one point, a second-try gap half a point, over
// all gaps of the passage, rounded down. 0 for a passage without gaps.
int gradePercent(int firstTry, int secondTry, int questions);

}  // namespace zorvin
