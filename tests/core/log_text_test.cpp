// Turns kept one byte each and the event log's text: every line written out exactly, in order, through edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/log_text.h"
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

std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }  // ASCII

// Lines of text and turns' lines, mixed, read back whole, line by line and by position.
TEST(LogText, KeepsEveryLineInOrder) {
    std::vector<std::string> expected{""};
    LogText log;
    for (int k = 0; k < 3000; ++k) {
        if (k % 7 == 0) {
            const std::string text = "Zeile " + std::to_string(k) + (k % 2 ? " mit einem langen Text, der nicht in die kleine Zeichenkette passt" : "");
            log.appendLineUtf8(text);
            expected.push_back(text);
        }
        const std::vector<Turn> turns{{k % 3 + 1, k / 3 % 3 + 1, k % 5, static_cast<std::uint8_t>(k % 2)}, {2, 2, 9, 1}};
        log.appendTurnLines(TurnList(turns).range(k % 3 == 0));
        if (k % 3 == 0) {
            expected.push_back(LineOf({2, 2, 9, 0}));
            expected.push_back(LineOf({turns[0].dimension, turns[0].column, turns[0].distance, static_cast<std::uint8_t>(1 - turns[0].direction)}));
        } else {
            expected.push_back(LineOf(turns[0]));
            expected.push_back(LineOf(turns[1]));
        }
    }
    ASSERT_EQ(log.lineCount(), expected.size());
    std::u16string all;
    for (std::size_t k = 0; k < expected.size(); ++k) all += (k ? u"\n" : u"") + U16(expected[k]);
    EXPECT_EQ(log.toPlainText(), all);
    EXPECT_EQ(log.size(), static_cast<std::int64_t>(all.size()));
    std::int64_t at = 0;
    for (std::size_t k = 0; k < expected.size(); at += static_cast<std::int64_t>(expected[k].size()) + 1, ++k) {
        if (k % 97 != 0 && k + 1 != expected.size()) continue;
        EXPECT_EQ(log.line(k), U16(expected[k]));
        EXPECT_EQ(log.lineStart(k), at);
        EXPECT_EQ(log.lineAt(at), k);
        EXPECT_EQ(log.lineAt(at + static_cast<std::int64_t>(expected[k].size())), k);  // its line break is still its own
    }
    EXPECT_EQ(log.text(5, 40), all.substr(5, 35));
    // A turn's line costs its byte, not its text.
    LogText coded;
    coded.appendTurnLines(TurnList(std::vector<Turn>(100000, Turn{1, 3, 2, 1})).range());
    EXPECT_LT(coded.bytes(), 100000 * 11 / 10);
}

// Edits anywhere, across lines and chunks, give what the same edits give a plain string,
// and leave the lines they do not touch as turns' codes.
TEST(LogText, EditsActAsOnPlainTextAndLeaveOtherLinesCoded) {
    LogText log;
    std::u16string model;
    const std::vector<Turn> turns(5000, Turn{1, 2, 1, 0});
    log.appendTurnLines(TurnList(turns).range());
    model = u"";
    for (std::size_t k = 0; k < turns.size(); ++k) model += u"\n" + U16(LineOf(turns[k]));
    ASSERT_EQ(log.toPlainText(), model);
    struct Edit {
        const char* name;
        std::int64_t from, to;
        std::u16string with;
    };
    const std::int64_t line = static_cast<std::int64_t>(LineOf(turns[0]).size()) + 1;
    const Edit edits[]{
        {"a letter typed into line 10", 10 * line + 3, 10 * line + 3, u"abc"},
        {"backspace over a line break joins two lines", 20 * line, 20 * line + 1, u""},
        {"enter splits a line", 30 * line + 7, 30 * line + 7, u"\n"},
        {"a paste of lines across a chunk's edge", 2040 * line, 2050 * line + 5, u"eins\nzwei\n\ndrei"},
        {"a selection over many chunks removed", 100 * line + 2, 4500 * line, u"x"},
        {"at the very start", 0, 0, u"Anfang"},
        {"at the very end", -1, -1, u"\nEnde"},
        {"umlauts and a character beyond the BMP", 5, 9, u"\u00fc\u00f6 \U0001F600"},
        {"many lines pasted in one line", 200, 200, std::u16string(5000, u'\n')},
    };
    for (const Edit& e : edits) {
        const std::int64_t from = e.from < 0 ? log.size() : e.from, to = e.to < 0 ? log.size() : e.to;
        log.replace(from, to, e.with);
        model.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), e.with);
        ASSERT_EQ(log.toPlainText(), model) << e.name;
        ASSERT_EQ(log.size(), static_cast<std::int64_t>(model.size())) << e.name;
        ASSERT_EQ(log.lineCount(), static_cast<std::size_t>(std::count(model.begin(), model.end(), u'\n')) + 1) << e.name;
    }
    // Untouched lines are still codes: the last lines but the two written at the end.
    EXPECT_TRUE(log.isCoded(log.lineCount() - 3));
    EXPECT_FALSE(log.isCoded(log.lineCount() - 1));
    log.setPlainText(u"Ereignis Log:\n");
    EXPECT_EQ(log.lineCount(), 2u);
    EXPECT_EQ(log.line(1), u"");
}

// Rows as a measure gives them: counted, found and kept through edits and appends.
TEST(LogText, CountsRowsAsTheMeasureGivesThem) {
    LogText log;
    const std::vector<Turn> turns(3000, Turn{3, 3, 2, 1});
    log.appendTurnLines(TurnList(turns).range());
    log.appendLineUtf8("kurz");
    log.setMeasure([](std::u16string_view s) { return 1 + static_cast<int>(s.size()) / 20; });
    const auto rowsOf = [](std::size_t n) { return 1 + static_cast<int>(n) / 20; };
    const int turnRows = rowsOf(LineOf(turns[0]).size());
    EXPECT_EQ(log.rowCount(), 1 + 3000 * turnRows + 1);
    EXPECT_EQ(log.firstRowOf(2500), 1 + 2499 * turnRows);
    EXPECT_EQ(log.lineOfRow(1 + 2499 * turnRows + turnRows - 1), 2500u);
    log.replace(log.lineStart(10), log.lineStart(10), std::u16string(100, u'x'));
    EXPECT_EQ(log.rowsOf(10), rowsOf(100 + LineOf(turns[0]).size()));
    EXPECT_EQ(log.rowCount(), 1 + 2999 * turnRows + rowsOf(100 + LineOf(turns[0]).size()) + 1);
    log.setMeasure({});
    EXPECT_EQ(log.rowCount(), static_cast<std::int64_t>(log.lineCount()));
}

}  // namespace
