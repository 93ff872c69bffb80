// The German of every sentence the program builds from colours and pieces: the methods' steps, the check's
// verdicts and the facelets' refusal, over every colour in every place ("über die blauen Mitte" was wrong).
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/cube_check.h"
#include "core/facelets.h"
#include "core/methods/plan.h"
#include "core/methods/words.h"
#include "core/solver/solver.h"
#include "tests/core/painting_mistakes.h"

namespace {

using methods::Method;
using methods::Words;

// Byte patterns, for std::regex reads bytes: a word is a run of anything but spaces and punctuation.
const std::string kWord = "[^ ,.:;()\\-]+";
const std::string kSmallColour = "(grün|grau|gelb|blau|rot|weiß|leer)";
const std::string kBigColour = "(Grün|Grau|Gelb|Blau|Rot|Weiß)";
// The end of a word: \\b does not know the bytes of ä, ö, ü and ß as letters.
const std::string kEnd = "(?![A-Za-z\\xC3])";

struct Rule {
    const char* fault;
    std::regex pattern;
};

// What a sentence must never hold.
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules{
        {"accusative centre with a dative ending", std::regex("(über|durch|für|um) die " + kWord + "en Mitte")},
        {"dative centre with an accusative ending", std::regex("(über|von|mit|bei|an|auf|in) der " + kWord + "e Mitte")},
        {"dative after zur without -en", std::regex("zur " + kSmallColour + "e?[ :.]")},
        {"a colour as a noun written small", std::regex("(zeigt|hat (ein|zwei|drei|vier|fünf|sechs|sieben|acht|neun|zehn|elf|zwölf)mal|Gegenfarben \\(|und) " + kSmallColour + kEnd)},
        {"a colour after a piece written small", std::regex("(Kante|Ecke|Paar) " + kSmallColour + kEnd)},
        {"a piece's colours written small", std::regex(kBigColour + "-" + kSmallColour)},
        {"a colour as an adjective written big", std::regex("(ist wohl|statt|sind (alle|beide)|eine) " + kBigColour + "e?" + kEnd)},
        {"the empty colour in a plan or a piece", std::regex("(Leer|-leer)")},
        {"two spaces", std::regex("  ")},
        {"a space before punctuation", std::regex(" [,.:;]")},
        {"an article twice", std::regex("\\b(der|die|das|den) (der|die|das|den)\\b")},
        {"many with one", std::regex("[0-9]+ Kanten passen zu ihrer Mitte")},
        {"one with a plural", std::regex("\\b1 (Züge|Felder|Steine|Kanten|Ecken)\\b")},
    };
    return rules;
}

std::vector<std::string> Faults(const std::string& sentence) {
    std::vector<std::string> out;
    for (const Rule& r : Rules())
        if (std::regex_search(sentence, r.pattern)) out.push_back(r.fault);
    // A sentence starts big, with a move ("U2: …") or a number.
    if (!sentence.empty() && !(std::isupper(static_cast<unsigned char>(sentence[0])) ||
                               std::isdigit(static_cast<unsigned char>(sentence[0])) ||
                               sentence.rfind("Ä", 0) == 0 || sentence.rfind("Ö", 0) == 0 || sentence.rfind("Ü", 0) == 0))
        out.push_back("a small first letter");
    return out;
}

// The first few, one a line, for a failure's message.
std::string FirstFew(const std::set<std::string>& all) {
    std::string out;
    int n = 0;
    for (const auto& s : all)
        if (n++ < 12) out += "\n  " + s;
    return out;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

// The rules catch the faults they are for, and pass sound German.
TEST(SentenceRules, TellFaultsFromSoundSentences) {
    const struct {
        const char* sentence;
        bool faulty;
    } cases[]{
        {"Die Kante Gelb-Blau kommt mit U über die blauen Mitte und gehört links hinunter zur gelben: U' F' U F", true},
        {"Die Kante Gelb-Blau kommt mit U über die blaue Mitte und gehört links hinunter zur gelben: U' F' U F", false},
        {"Die Kante Gelb-Blau steht über der blaue Mitte und gehört rechts hinunter zur gelben: U R U' R'", true},
        {"Die Kante Gelb-Blau steht über der blauen Mitte und gehört rechts hinunter zur gelben: U R U' R'", false},
        {"Die Mittelfelder von Fläche 3 und Fläche 5 sind beide Rot: jede Fläche braucht in der Mitte eine eigene Farbe.", true},
        {"Die Mittelfelder von Fläche 3 und Fläche 5 sind beide rot: jede Fläche braucht in der Mitte eine eigene Farbe.", false},
        {"Das Feld Fläche 3, Spalte 2, Zeile 1 ist wohl Gelb statt Grau.", true},
        {"Das Feld Fläche 3, Spalte 2, Zeile 1 ist wohl gelb statt grau.", false},
        {"Die Ecke Grau-gelb-Blau steht über ihrem Platz, Grau zeigt nach oben: R U R'", true},
        {"Die Ecke bei Fläche 3, Spalte 1, Zeile 1 hat zweimal grün: so ein Stein existiert nicht.", true},
        {"Die Ecke bei Fläche 3, Spalte 1, Zeile 1 hat zweimal Grün: so ein Stein existiert nicht.", false},
        {"Keine obere Kante zeigt gelb nach oben (ein Punkt): F R U R' U' F'", true},
        {"U2: die oberen Kanten kommen über ihre Mitten.", false},
        {"Das kürzeste Kreuz (1 Züge, gesucht): F", true},
    };
    for (const auto& c : cases) EXPECT_EQ(!Faults(c.sentence).empty(), c.faulty) << c.sentence << ": " << Joined(Faults(c.sentence));
}

// A centre in both cases and a colour as a noun, for each of the six colours.
TEST(Words, NameEveryColourInEveryCase) {
    const struct {
        int colour;
        const char *noun, *accusative, *dative;
    } cases[]{
        {1, "Grün", "die grüne Mitte", "der grünen Mitte"}, {2, "Grau", "die graue Mitte", "der grauen Mitte"},
        {3, "Gelb", "die gelbe Mitte", "der gelben Mitte"}, {4, "Blau", "die blaue Mitte", "der blauen Mitte"},
        {5, "Rot", "die rote Mitte", "der roten Mitte"},    {6, "Weiß", "die weiße Mitte", "der weißen Mitte"},
    };
    for (const auto& c : cases) {
        methods::FaceColours colours = methods::kStandardColours;
        std::swap(colours[1], colours[static_cast<std::size_t>(c.colour)]);  // face 1 shows the colour
        const Words words(colours);
        EXPECT_EQ(words.Colour(1), c.noun);
        EXPECT_EQ(words.Centre(1, Words::Case::Accusative), c.accusative);
        EXPECT_EQ(words.Centre(1, Words::Case::Dative), c.dative);
        EXPECT_EQ(words.ColourAdjective(1), std::string(c.dative).substr(4, std::string(c.dative).size() - 10));
    }
}

// Every step of both methods, on seeded random cubes held in every one of the 720 ways to colour the faces:
// each colour stands for every piece and every centre.
class PlanSentences : public testing::TestWithParam<Method> {};

TEST_P(PlanSentences, AreSoundGermanForEveryColouring) {
    const Method method = GetParam();
    std::vector<int> order{1, 2, 3, 4, 5, 6};
    solver::RandomStateDraw draw(20270103);
    std::set<std::string> pieceNames, faults;
    int colourings = 0, sentences = 0;
    do {
        ++colourings;
        methods::FaceColours colours{0, order[0], order[1], order[2], order[3], order[4], order[5]};
        const auto start = solver::CubieFromFaces(draw.next());
        ASSERT_TRUE(start);
        const methods::Plan plan = methods::PlanSolution(method, *start, colours);
        for (const auto& stage : plan.stages)
            for (const auto& step : stage.steps) {
                ++sentences;
                for (const auto& f : Faults(step.why)) faults.insert(f + ": " + step.why);
                static const std::regex piece("(Kante|Ecke|Paar|und) (" + kBigColour + "(-" + kBigColour + ")+)");
                for (std::sregex_iterator it(step.why.begin(), step.why.end(), piece), end; it != end; ++it)
                    pieceNames.insert((*it)[2]);
            }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_TRUE(faults.empty()) << faults.size() << " faulty sentences:" << FirstFew(faults);
    EXPECT_EQ(colourings, 720);
    EXPECT_GT(sentences, 5000);
    // Pieces of every colour were named: each of the twelve colour pairs of an edge at least.
    std::set<std::string> colours;
    for (const auto& name : pieceNames)
        for (const char* c : {"Grün", "Grau", "Gelb", "Blau", "Rot", "Weiß"})
            if (name.find(c) != std::string::npos) colours.insert(c);
    EXPECT_EQ(colours.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Methods, PlanSentences, testing::Values(Method::Beginner, Method::Cfop),
                         [](const auto& info) { return info.param == Method::Beginner ? "Beginner" : "Cfop"; });

// The check's verdicts and repairs for a sticker painted in each other colour on each cell, and for each
// centre painted like another: every colour as a noun and as an adjective.
TEST(CheckSentences, AreSoundGermanForEveryColour) {
    std::set<std::string> faults;
    std::set<std::string> seen;
    const auto check = [&](const CubeFaces& cube) {
        const CheckResult result = CheckCube(cube);
        std::string text = result.message;
        for (std::size_t at = 0, next; at < text.size(); at = next + 1) {
            next = text.find('\n', at);
            if (next == std::string::npos) next = text.size();
            std::string line = text.substr(at, next - at);
            if (line.rfind("• ", 0) == 0) line = line.substr(std::string("• ").size());
            if (line.empty()) continue;
            seen.insert(line);
            for (const auto& f : Faults(line)) faults.insert(f + ": " + line);
        }
    };
    for (int face = 1; face <= 6; ++face)
        for (int column = 1; column <= 3; ++column)
            for (int row = 1; row <= 3; ++row)
                for (int colour = 0; colour <= 6; ++colour) {
                    CubeFaces cube = painting::Solved();
                    if (cube(face, column, row) == colour) continue;
                    cube(face, column, row) = colour;
                    check(cube);
                }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faulty sentences:" << FirstFew(faults);
    // The adjectives were met for every colour.
    for (const char* c : {"grün", "grau", "gelb", "blau", "rot", "weiß"}) {
        const bool centres = std::any_of(seen.begin(), seen.end(), [c](const std::string& s) {
            return s.find(std::string("sind beide ") + c + ":") != std::string::npos;
        });
        const bool repairs = std::any_of(seen.begin(), seen.end(), [c](const std::string& s) {
            return s.find(std::string("ist wohl ") + c) != std::string::npos;
        });
        EXPECT_TRUE(centres) << c;
        EXPECT_TRUE(repairs) << c;
    }
}

// The facelets' refusal of two centres alike, for each colour.
TEST(FaceletSentences, NameTheCentresColourAsAnAdjective) {
    for (int colour = 1; colour <= 6; ++colour) {
        CubeFaces cube = painting::Solved();
        const int other = colour % 6 + 1;
        cube(other, 2, 2) = colour;
        const FaceletsOut out = FaceletsOf(cube);
        ASSERT_FALSE(out.ok());
        EXPECT_TRUE(Faults(out.error).empty()) << out.error << ": " << Joined(Faults(out.error));
        EXPECT_NE(out.error.find(std::string(" eine ") + ColourNameOf(colour) + "e Mitte."), std::string::npos) << out.error;
    }
}

}  // namespace
