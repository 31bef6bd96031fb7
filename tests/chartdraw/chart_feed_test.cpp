// The chart's data as KV45 feeds it to the drawing program, read back as the
// drawing program reads it; the feeds and sizes it refuses.

#include <gtest/gtest.h>

#include <random>

#include "chart_feeds.h"
#include "chartdraw/picture_output.h"
#include "core/chart_days.h"

namespace kv::test {
namespace {

// The marks are joined without a separator because the feed's reader keeps a day's marks as one
// string; a day without marks gives an empty one.
std::string joined_marks(const DayPositions& positions) {
  std::string marks;
  for (std::string_view m : day_marks(positions)) marks += m;
  return marks;
}

TEST(ChartFeed, CarriesEveryDayWithTheChartsMarksAndSpecialLines) {
  // 1 February 2026 to 1 January 2027: Friday 13 February, March and
  // November, the birthday on 10 December, New Year's Day last.
  const ChartRequest request = ada_chart({2, 1, 2026}, 335);
  // The empty braces take the default picture size, which plays no part in the checks here.
  const ChartFeed feed = read_chart_feed(chart_picture_feed(request, PictureFormat::png, {}));
  const std::vector<ChartDay> days = chart_days(request);
  // Fatal on a mismatch, because the loop below indexes both lists with the same k.
  ASSERT_EQ(feed.days.size(), days.size());
  EXPECT_EQ(feed.kind, PictureKind::png);
  EXPECT_EQ(feed.lived, request.days);
  int critical = 0;
  for (std::size_t k = 0; k < days.size(); ++k) {
    const FeedDay& d = feed.days[k];
    // The date is compared as one number, so 1 February 2026 is 20260201 on both sides.
    EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day,
              int(days[k].date.year) * 10000 + days[k].date.month * 100 + days[k].date.day);
    EXPECT_EQ(d.marks, joined_marks(days[k].positions)) << k;
    critical += !d.marks.empty();
  }
  // Keeps the comparison of marks from passing on empty strings alone, should both sides lose
  // their marks.
  EXPECT_GT(critical, 60);
  struct Special {
    std::size_t day;
    const char* text;
  };
  // The indexes count from 1 February as 0. 13 February is 12, 13 March is 28 + 12 = 40, and 1
  // November is 273, so the 13th is 285. 10 December is 303 + 9 = 312, and the birthday is 2026 -
  // 1815 = 211.
  for (const Special& s : {Special{12, "BEWARE??? FRIDAY THE THIRTEENTH"},
                           Special{40, "BEWARE??? FRIDAY THE THIRTEENTH"},
                           Special{285, "BEWARE??? FRIDAY THE THIRTEENTH"},
                           Special{312, "HAPPY 211 BIRTHDAY"}, Special{334, "HAPPY NEW YEAR"}})
    EXPECT_EQ(feed.days[s.day].specials, std::vector<std::string>{s.text}) << s.day;
  // The loop above looks at five days only; this count shows that no other day carries a special
  // line.
  int special_days = 0;
  for (const FeedDay& d : feed.days) special_days += !d.specials.empty();
  EXPECT_EQ(special_days, 5);
}

TEST(ChartFeed, CarriesTheCyclesInTheScreenChartsColoursAndTheTexts) {
  const ChartFeed feed =
      read_chart_feed(ada_feed({1, 1, 2026}, 7, PictureFormat::svg, {1200, 700}));
  EXPECT_EQ(feed.kind, PictureKind::svg);
  EXPECT_EQ(feed.width, 1200);
  EXPECT_EQ(feed.height, 700);
  ASSERT_EQ(feed.cycles.size(), 3u);
  struct Look {
    char letter;
    int period;
    uint32_t rgb;
  };
  // The cycles are matched by position, so their order in the feed, P, E, I, is tested along with
  // the period and colour of each.
  const Look looks[] = {{'P', 23, 0x55ffff}, {'E', 28, 0xaa00aa}, {'I', 33, 0xffff55}};
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(feed.cycles[c].letter, looks[c].letter);
    EXPECT_EQ(feed.cycles[c].period, looks[c].period);
    EXPECT_EQ(feed.cycles[c].rgb, looks[c].rgb);
  }
  EXPECT_EQ(feed.title, "Biorhythm chart of ADA LOVELACE");
  // The bytes c2 b7 are the UTF-8 form of the middle dot between the two parts.
  EXPECT_EQ(feed.subtitle,
            "born Sunday, 10 December 1815  \xc2\xb7  7 days from Thursday, 1 January 2026 to "
            "Wednesday, 7 January 2026");
  // The full stop after P+ is part of the check: the list has to end there, as the next critical
  // day, 11 January, lies outside the seven days.
  EXPECT_NE(feed.description.find("Critical days: 2026-01-02 I+, 2026-01-05 P+."),
            std::string::npos)
      << feed.description;
}

TEST(ChartFeed, NameInUtf8AndNoLineEndInsideAnItem) {
  ChartRequest request = ada_chart({1, 1, 2026}, 1);
  // The feed is made of lines, so a line end passed through from the name would start a new item.
  // It has to arrive as a space, and byte 82 as the two bytes c3 a9.
  request.name = "REN\x82\nE";  // code page 437 é, and a line end a name cannot hold
  const ChartFeed feed = read_chart_feed(chart_picture_feed(request, PictureFormat::svg, {}));
  EXPECT_EQ(feed.title, "Biorhythm chart of REN\xc3\xa9 E");
  EXPECT_EQ(feed.days.size(), 1u);
}

TEST(ChartFeed, RefusesAFaultyFeedNamingTheLine) {
  const std::string good = ada_feed({1, 1, 2026}, 3, PictureFormat::png);
  // Changes the first occurrence in a copy of the good feed. The text has to be there: if it is
  // not, find gives npos and replace throws out_of_range, so a case that no longer fits the feed
  // fails the test instead of passing unchanged.
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    std::string feed;
    const char* fault;
  };
  // Each case breaks one thing, and the fault is matched as a part of the message. Taking off the
  // last four characters removes exactly the closing "end" and its line end.
  const Case cases[] = {
      {"", "the feed is empty"},
      {replaced("kestravia-chart-picture 1", "kestravia-chart-picture 2"),
       "line 1 of the feed: not a chart"},
      {good.substr(0, good.size() - 4), "it ends before its end line"},
      {replaced("size 960x540", "size 0x0"), "line 3 of the feed: each side is 200 to 4096 pixels"},
      {replaced("size 960x540", "size 100000x100000"),
       "line 3 of the feed: each side is 200 to 4096"},
      {replaced("size 960x540", "size 960"), "line 3 of the feed: a size is WIDTHxHEIGHT"},
      {replaced("format png", "format gif"), "line 2 of the feed: the format is svg or png"},
      {replaced("day 2026-01-02 I+", "day 2026-01-02 X+"), "a mark is a cycle's letter"},
      {replaced("day 2026-01-02 I+", "day 2026-01-02 I?"), "a mark is a cycle's letter"},
      {replaced("day 2026-01-02", "day 2026-13-02"), "a day is YYYY-MM-DD"},
      {replaced("lived ", "lived x"), "is not a number"},
      {replaced("day 2026-01-01", "special NEW\nday 2026-01-01"), "a special line before"},
      {replaced("end\n", "colour red\nend\n"), "unknown item 'colour'"},
      {replaced("cycle P 23 55ffff", "cycle P 0 55ffff"), "a period is a number of days"},
  };
  for (const Case& c : cases) {
    try {
      read_chart_feed(c.feed);
      // Reached only when the broken feed was read without a fault. The failure is not fatal, so
      // the remaining cases still run.
      ADD_FAILURE() << "read: " << c.fault;
    } catch (const FeedFault& f) {
      EXPECT_NE(std::string(f.what()).find(c.fault), std::string::npos) << f.what();
    }
  }
}

// Feeds broken at random: each is refused as a fault or drawn, never more.
TEST(ChartFeed, AFeedBrokenAnywhereIsRefusedOrDrawn) {
  const std::string good = ada_feed({12, 1, 2026}, 40, PictureFormat::svg, {200, 200});
  // The fixed seed gives the same 300 broken feeds on every run, so a failure can be repeated.
  std::mt19937 random(28);
  // Mostly characters the format itself uses, so that many changes get past the first checks; ff
  // can never occur in UTF-8.
  const std::string bytes = "0123456789-+* x\nPEI\xff";
  int drawn = 0;
  for (int round = 0; round < 300; ++round) {
    std::string feed = good;
    for (int change = 0; change < 3; ++change) {
      // Three changes remove at most 33 characters, far fewer than a feed of 40 days has, so the
      // size is never zero here. An erase that reaches past the end stops at the end.
      const std::size_t at = random() % feed.size();
      if (random() % 3 == 0)
        feed.erase(at, random() % 12);
      else
        feed[at] = bytes[random() % bytes.size()];
    }
    try {
      const ChartFeed read = read_chart_feed(feed);
      // Counts the feeds that were still drawn. Only FeedFault is caught, so any other exception
      // ends the test as a failure.
      drawn += write_picture(read, [](std::string_view) { return true; });
    } catch (const FeedFault&) {
    }
  }
  // Without this, a reader that refused every feed would pass.
  EXPECT_GT(drawn, 0);
}

TEST(PictureSize, IsWidthByHeightWithEachSideFrom200To4096) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  };
  // 199 and 4097 lie one pixel outside the range, each on a different side. The capital X, the
  // signs and the trailing space show that the text has to match the form exactly.
  const Case cases[] = {
      {"960x540", true, 960, 540},   {"200x200", true, 200, 200}, {"4096x4096", true, 4096, 4096},
      {"1200x700", true, 1200, 700}, {"0x0", false, 0, 0},        {"100000x100000", false, 0, 0},
      {"199x300", false, 0, 0},      {"300x4097", false, 0, 0},   {"960X540", false, 0, 0},
      {"960x", false, 0, 0},         {"x540", false, 0, 0},       {"+960x540", false, 0, 0},
      {"960x540 ", false, 0, 0},     {"-960x540", false, 0, 0},   {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    // 1x1 is not an allowed size, so a value of 10001 below can only mean that the size was left
    // alone.
    PictureSize size{1, 1};
    EXPECT_EQ(read_picture_size(c.text, size), c.ok) << c.text;
    // A refused size leaves the one given as it was.
    const int expected = c.ok ? c.width * 10000 + c.height : 10001;
    EXPECT_EQ(size.width * 10000 + size.height, expected) << c.text;
  }
}

}  // namespace
}  // namespace kv::test
