/*
 * Puts one line of reading-order text into screen order through GNU FriBidi. orderRightToLeft
 * finds the character types, resolves embedding levels from them, reorders an index map by those
 * levels and then walks the map to build the shown text, so each step needs the arrays of the one
 * before. Without the library, ordering throws FatalError, while mirroredChar gives its argument
 * back.
 */
#include "passage/Bidi.h"

#if ZORVIN_HAVE_FRIBIDI

#include <fribidi.h>

#include <new>
#include <numeric>

namespace zorvin {

BidiLine orderRightToLeft(std::u32string_view text) {
    BidiLine out;
    const auto len = static_cast<FriBidiStrIndex>(text.size());
    if (len == 0) {
        return out;
    }
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    fribidi_get_bidi_types(chars.data(), len, types.data());
    fribidi_get_bracket_types(chars.data(), len, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base,
                                            levels.data()) == 0) {
        throw std::bad_alloc();
    }
    out.levels.assign(levels.begin(), levels.end());

    // fribidi_reorder_line permutes what the map already holds, so it must start as 0, 1, 2 and so
    // on; afterwards its entry for a screen place is the logical index of the character there.
    std::vector<FriBidiStrIndex> map(text.size());
    std::iota(map.begin(), map.end(), 0);
    // The reordering may reset levels in place, as for trailing blanks, so it gets a copy and the
    // mirroring below still sees the resolved ones.
    std::vector<FriBidiLevel> lineLevels = levels;
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), len, 0, base, lineLevels.data(),
                             nullptr, map.data()) == 0) {
        throw std::bad_alloc();
    }
    out.shown.reserve(text.size());
    out.logicalIndex.reserve(text.size());
    for (const FriBidiStrIndex i : map) {
        const auto k = static_cast<std::size_t>(i);
        if (FRIBIDI_IS_EXPLICIT_OR_BN(types[k]) || FRIBIDI_IS_ISOLATE(types[k])) {
            continue;
        }
        FriBidiChar c = chars[k];
        if (FRIBIDI_LEVEL_IS_RTL(levels[k])) {
            fribidi_get_mirror_char(c, &c);
        }
        out.shown.push_back(c);
        out.logicalIndex.push_back(k);
    }
    return out;
}

char32_t mirroredChar(char32_t c) {
    FriBidiChar m = c;
    fribidi_get_mirror_char(c, &m);
    return m;
}

}  // namespace zorvin

#else

#include "platform/Errors.h"

namespace zorvin {

BidiLine orderRightToLeft(std::u32string_view) {
    throw FatalError(
        "this build of the program has no GNU FriBidi: it reads passages in code "
        "page 862 only");
}

char32_t mirroredChar(char32_t c) {
    return c;
}

}  // namespace zorvin

#endif
