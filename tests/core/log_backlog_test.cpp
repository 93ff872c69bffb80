// Turns kept one byte each and the event log's waiting lines: written out exactly, in order, from either end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log_backlog.h"
#include "core/turn_list.h"

namespace {

std::string LineOf(const Turn& t) {
    return "Drehe: Dimension: " + std::to_string(t.dimension) + "  Spalte: " + std::to_string(t.column) +
           "  Drehweite: " + std::to_string(t.distance) + "  " + ((t.direction & 1) ? "rechts rum" : "links rum");
}

// Every turn a caller makes, and a few no caller makes, come back as they went in, forwards and taken back.
TEST(TurnList, KeepsEveryTurnForwardsAndBack) {
    std::vector<Turn> coded;
    for (int d = 1; d <= 3; ++d)
        for (int c = 1; c <= 3; ++c)
            for (int n = 0; n <= 4; ++n)
                for (std::uint8_t r = 0; r <= 1; ++r) coded.push_back({d, c, n, r});
    const std::vector<std::vector<Turn>> cases{
        coded,
        {{1, 1, 1, 0}, {2, 3, 7, 1}, {3, 2, -2, 0}},  // distances no dialog gives: kept whole
        {{4, 1, 1, 0}},
        {{1, 1, 1, 0}, {1, 1, 1, 2}},
    };
    for (const auto& turns : cases) {
        TurnList list;
        list.append(std::span(turns).first(1));
        list.append(std::span(turns).subspan(1));
        ASSERT_EQ(list.size(), turns.size());
        EXPECT_EQ(list.range().toVector(), turns);
        const std::vector<Turn> back = list.range(true).toVector();
        ASSERT_EQ(back.size(), turns.size());
        for (std::size_t k = 0; k < turns.size(); ++k) {
            const Turn& t = turns[turns.size() - 1 - k];
            EXPECT_EQ(back[k], (Turn{t.dimension, t.column, t.distance, static_cast<std::uint8_t>(1 - (t.direction & 1))}));
        }
    }
    EXPECT_EQ(TurnList(coded).bytes(), coded.size());
}

// Lines of text and turns' lines, mixed, taken from the front and from the back in pieces.
TEST(LogBacklog, WritesEveryLineInOrderFromEitherEnd) {
    std::vector<std::string> expected;
    LogBacklog backlog;
    for (int k = 0; k < 500; ++k) {
        if (k % 7 == 0) {
            const std::string text = "Zeile " + std::to_string(k) + (k % 2 ? " mit einem langen Text, der nicht in die kleine Zeichenkette passt" : "");
            backlog.appendLine(text);
            expected.push_back(text);
        }
        const std::vector<Turn> turns{{k % 3 + 1, k / 3 % 3 + 1, k % 5, static_cast<std::uint8_t>(k % 2)}, {2, 2, 9, 1}};
        backlog.appendTurnLines(TurnList(turns).range(k % 3 == 0));
        if (k % 3 == 0) {
            expected.push_back(LineOf({2, 2, 9, 0}));
            expected.push_back(LineOf({turns[0].dimension, turns[0].column, turns[0].distance, static_cast<std::uint8_t>(1 - turns[0].direction)}));
        } else {
            expected.push_back(LineOf(turns[0]));
            expected.push_back(LineOf(turns[1]));
        }
    }
    ASSERT_EQ(backlog.size(), expected.size());
    std::string front, back;
    // the back in pieces of 97, the front in pieces of 50, till they meet
    while (!backlog.empty()) {
        back.insert(0, backlog.takeBack(97));
        front += backlog.takeFront(50);
    }
    std::string all;
    for (const std::string& line : expected) all += line + '\n';
    EXPECT_EQ(front + back, all);
    EXPECT_EQ(backlog.takeBack(10), "");
}

}  // namespace
