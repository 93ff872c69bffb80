// The placement rule for new windows and the README cut for the guide window.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/markdown_section.h"
#include "core/window_place.h"

namespace {

// Frames as the program meets them at 96 dpi under openbox: the main window
// with its net, a tool window beside it.
const Area kScreen{0, 0, 1280, 1024};
const Area kMain{337, 170, 438, 421};
const Area kNet{338, 219, 436, 371};
const Area kView3d{444, 201, 438, 506};

struct PlaceCase {
    const char* name;
    Area screen;
    int width, height;
    std::vector<Area> shown;
    std::optional<Area> keepFree;
    Spot wanted;
    Spot expected;
};

// Named cases print by their name, not as bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceWindowTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceWindowTest, GoesToTheExpectedCorner) {
    const PlaceCase& c = GetParam();
    const Spot at = PlaceWindow({c.screen, c.width, c.height, c.shown, c.keepFree, c.wanted});
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
}

// The "Zugfolge" window (422 x 363 framed) and "Lösung" (402 x 547) right of
// the main window, wanted at its right edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceWindowTest,
    testing::Values(
        PlaceCase{"EmptyScreenTakesTheWantedPlace", kScreen, 422, 363, {}, std::nullopt, {775, 170}, {775, 170}},
        PlaceCase{"BesideTheMainWindowWhenFree", kScreen, 422, 363, {kMain}, kNet, {775, 170}, {775, 170}},
        // The 3D view's fixed place covers the wanted one: the window goes right of it.
        PlaceCase{"RightOfTheThreeDView", kScreen, 398, 363, {kMain, kView3d}, kNet, {775, 170}, {882, 170}},
        // The second window of the two beside the main window goes below the first, not over it.
        PlaceCase{"SecondBelowTheFirst", Area{0, 0, 1920, 1200}, 402, 547, {kMain, Area{775, 170, 422, 363}}, kNet, {775, 170},
                  {775, 533}},
        PlaceCase{"FromTheWantedPlaceOntoTheScreen", Area{0, 0, 800, 600}, 300, 200, {}, std::nullopt, {700, 500},
                  {500, 400}},
        // At 1.5 x on 1920 x 1200 (1280 x 800): no free place for "Lösung"
        // beside the main window and "Zugfolge"; it covers the least of "Zugfolge", never the net.
        PlaceCase{"CoversLeastButNeverTheNet", Area{0, 0, 1280, 800}, 402, 547, {kMain, Area{775, 170, 422, 363}},
                  kNet, {775, 170}, {878, 253}},
        // A screen too small to leave the net free: as little of it as can be.
        PlaceCase{"NetCoveredOnlyWhenNoPlaceLeavesItFree", Area{0, 0, 900, 600}, 600, 500, {kMain}, kNet, {775, 170},
                  {0, 0}},
        PlaceCase{"LargerThanTheScreenKeepsItsCornerOnIt", Area{0, 0, 300, 200}, 400, 500, {}, std::nullopt,
                  {50, 50}, {0, 0}},
        PlaceCase{"ScreenNotAtTheOrigin", Area{100, 30, 1180, 994}, 200, 200, {}, std::nullopt, {0, 0}, {100, 30}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(PlaceWindow, ChosenPlaceCoversNoShownWindowWhereThereIsRoom) {
    const std::vector<Area> shown{kMain, kView3d, Area{0, 0, 300, 300}, Area{900, 600, 300, 300}};
    const Spot at = PlaceWindow({kScreen, 400, 300, shown, kNet, {775, 170}});
    const Area placed{at.x, at.y, 400, 300};
    for (const Area& a : shown) EXPECT_EQ(SharedPixels(placed, a), 0) << a.x << "," << a.y;
    EXPECT_GE(placed.x, 0);
    EXPECT_LE(placed.right(), kScreen.right());
    EXPECT_LE(placed.bottom(), kScreen.bottom());
}

struct OnScreenCase {
    const char* name;
    Area window;
    Spot expected;
};

void PrintTo(const OnScreenCase& c, std::ostream* os) { *os << c.name; }

class KeepOnScreenTest : public testing::TestWithParam<OnScreenCase> {};

TEST_P(KeepOnScreenTest, MovesByTheLeast) {
    const OnScreenCase& c = GetParam();
    const Spot at = KeepOnScreen(c.window, Area{0, 0, 960, 600});
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
}

// The 3D view's fixed place at 2x on 1920 x 1200 (960 x 600) reaches below the screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepOnScreenTest,
    testing::Values(OnScreenCase{"InsideStays", Area{444, 50, 438, 506}, {444, 50}},
                    OnScreenCase{"ThreeDViewAtTwiceTheScale", Area{444, 201, 438, 506}, {444, 94}},
                    OnScreenCase{"PastTheRightEdge", Area{700, 10, 438, 100}, {522, 10}},
                    OnScreenCase{"LeftOfTheScreen", Area{-40, -5, 100, 100}, {0, 0}},
                    OnScreenCase{"TallerThanTheScreen", Area{10, 300, 100, 700}, {10, 0}}),
    [](const testing::TestParamInfo<OnScreenCase>& info) { return std::string(info.param.name); });

struct SectionCase {
    const char* name;
    const char* text;
    const char* heading;
    std::optional<std::string> expected;
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class MarkdownSectionTest : public testing::TestWithParam<SectionCase> {};

TEST_P(MarkdownSectionTest, CutsTheSection) {
    const SectionCase& c = GetParam();
    EXPECT_EQ(MarkdownSection(c.text, c.heading), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkdownSectionTest,
    testing::Values(
        SectionCase{"UpToTheNextHeadingOfItsLevel", "# T\nx\n## Guide\na\n### Sub\nb\n## Dev\nc\n", "## Guide",
                    "## Guide\na\n### Sub\nb\n"},
        SectionCase{"EndsAtAHigherHeading", "## Guide\na\n# Other\nb\n", "## Guide", "## Guide\na\n"},
        // The cube file example in the guide has comment lines that start with "#".
        SectionCase{"HashLinesInACodeBlockAreNoHeadings", "## Guide\n```\n#30.12.26\n## not\n```\nend\n## Dev\n",
                    "## Guide", "## Guide\n```\n#30.12.26\n## not\n```\nend\n"},
        SectionCase{"HeadingInsideACodeBlockIsNotFound", "```\n## Guide\n```\n", "## Guide", std::nullopt},
        SectionCase{"ToTheEndOfTheText", "## Guide\na", "## Guide", "## Guide\na\n"},
        SectionCase{"WindowsLineEnds", "## Guide\r\na\r\n## Dev\r\n", "## Guide", "## Guide\na\n"},
        SectionCase{"Missing", "## Other\n", "## Guide", std::nullopt},
        SectionCase{"HashesWithoutSpaceAreText", "## Guide\n##x\n## Dev\n", "## Guide", "## Guide\n##x\n"}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

}  // namespace
