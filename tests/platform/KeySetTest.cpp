// The one set of named keys, the headless script's way of typing each, and the one place
// where "?" and Tab become F1 and F10.

#include "platform/KeySet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "displays/headless/KeyTokens.h"
#include "platform/TypedKeys.h"

namespace zorvin {
namespace {

using Codes = std::vector<int>;

Codes codesOf(const keys::NamedKey& key) {
    return key.extended ? Codes{keys::kExtended, key.code} : Codes{key.code};
}

TEST(KeySet, EachKeyIsNamedOnceAndArrivesAsCodesOfItsOwn) {
    std::set<std::string_view> names;
    std::set<std::pair<bool, int>> codes;
    for (const keys::NamedKey& key : keys::kKeySet) {
        SCOPED_TRACE(std::string(key.name));
        EXPECT_TRUE(names.insert(key.name).second) << "named twice";
        EXPECT_TRUE(codes.insert({key.extended, key.code}).second) << "codes of another key";
        EXPECT_GT(key.code, 0) << "a code 0 would start a false extended key";
        EXPECT_LT(key.code, 256);
        EXPECT_EQ(keys::findKey(key.extended, key.code), &key);
    }
}

// The script types every key of the set; the names it knows are the fixed list of the
// headless contract, no more (the rest go as "#N"), so the set cannot widen the contract.
TEST(KeySet, TheKeyScriptTypesEveryKeyByItsTokenAndNamesOnlyTheFixedOnes) {
    const std::set<std::string_view> contract = {
        "Enter", "Esc",  "Space", "Tab",  "Backspace", "F1",   "F2",  "F3",
        "F4",    "F5",   "F6",    "F7",   "F8",        "F9",   "F10", "Up",
        "Down",  "Left", "Right", "Home", "End",       "PgUp", "PgDn"};
    std::set<std::string_view> named;
    for (const keys::NamedKey& key : keys::kKeySet) {
        SCOPED_TRACE(std::string(key.name));
        EXPECT_EQ(parseKeyGroup(key.token), codesOf(key));
        if (!key.token.starts_with('#')) {
            named.insert(key.token);
            EXPECT_EQ(keys::keyOfToken(key.token), &key);
        }
    }
    EXPECT_EQ(named, contract);
    EXPECT_EQ(keys::keyOfToken("#0+#82"), nullptr);
    EXPECT_THROW(parseKeyGroup("Insert"), BadKeyToken);
}

struct TypedCase {
    const char* what;
    Codes typed;
    Codes read;
};

TEST(TypedKeys, QuestionMarkAndTabStandInForF1AndF10Once) {
    const std::vector<TypedCase> cases = {
        {"? is F1", {'?'}, {0, keys::kF1}},
        {"Tab is F10", {keys::kTab}, {0, keys::kF10}},
        {"among other keys", {'a', '?', 'b', keys::kTab}, {'a', 0, keys::kF1, 'b', 0, keys::kF10}},
        // A scan code is never a stand-in: F5's is the code of "?", and the scan code 9 that
        // "#0 #9" types stays 9.
        {"F5 stays F5", {0, keys::kF5}, {0, keys::kF5}},
        {"scan code 9", {0, keys::kTab, keys::kTab}, {0, keys::kTab, 0, keys::kF10}},
        {"a stand-in is not applied twice", {0, keys::kF1, '?'}, {0, keys::kF1, 0, keys::kF1}},
        {"other codes as typed", {13, 27, 8, 139, 0, keys::kUp}, {13, 27, 8, 139, 0, keys::kUp}},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.what);
        TypedKeys typed;
        typed.type(c.typed);
        EXPECT_EQ(typed.size(), c.read.size());
        Codes read;
        while (!typed.empty()) {
            read.push_back(typed.next());
        }
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(typed.next(), -1);
    }
}

TEST(TypedKeys, AKeyTypedAfterClearingIsNotTakenForAScanCode) {
    TypedKeys typed;
    typed.type(keys::kExtended);
    typed.clear();
    EXPECT_TRUE(typed.empty());
    typed.type('?');
    EXPECT_EQ(typed.next(), 0);
    EXPECT_EQ(typed.next(), keys::kF1);
}

// One code at a time, as the page hands them over, is the same as all at once.
TEST(TypedKeys, CodesTypedOneAtATimeReadAsTypedTogether) {
    const Codes stream = {'?', 0, '?', keys::kTab, 0, keys::kF5, 'x'};
    TypedKeys together;
    together.type(stream);
    TypedKeys single;
    Codes one;
    for (const int code : stream) {
        single.type(code);
        while (!single.empty()) {
            one.push_back(single.next());
        }
    }
    Codes all;
    while (!together.empty()) {
        all.push_back(together.next());
    }
    EXPECT_EQ(one, all);
    EXPECT_EQ(all, (Codes{0, keys::kF1, 0, '?', 0, keys::kF10, 0, keys::kF5, 'x'}));
}

}  // namespace
}  // namespace zorvin
