#pragma once
// The passage the pupil works on: the catalogue it was chosen from, its catalogue number and
// the loaded passage. The passage menu sets all three; the exercise, its record and the
// dictionary read them.

#include <array>
#include <cstddef>
#include <string_view>

#include "model/PassageModel.h"

namespace zorvin {

struct ChosenPassage {
    Catalogue catalogue;
    // Catalogue number of the chosen passage; 0 before the first choice.
    int selectedPassage = 0;
    Passage passage;

    // The chosen entry's title and path as the catalogue stores them; empty while no entry
    // of the catalogue's range is chosen.
    std::string_view title() const { return entry(catalogue.passageTitles); }
    std::string_view path() const { return entry(catalogue.passagePaths); }

  private:
    std::string_view entry(const std::array<HeapText, kMaxPassages + 1>& table) const {
        if (selectedPassage < 1 || selectedPassage > kMaxPassages) {
            return {};
        }
        return textOf(table[static_cast<std::size_t>(selectedPassage)]);
    }
};

}  // namespace zorvin
