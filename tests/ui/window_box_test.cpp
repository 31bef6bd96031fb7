#include "ui/window_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_host.h"
#include "ui/console.h"

namespace kv {
namespace {

using test::ScriptedHost;

// Keeps every frame the console presents, with the fake time it was shown at.
class FrameHost : public ScriptedHost {
 public:
  void present(const ScreenImage& image) override {
    ScriptedHost::present(image);
    frames.push_back({now, image});
  }
  struct Frame {
    int64_t at;
    ScreenImage image;
  };
  std::vector<Frame> frames;
};

const Cell kDot{'.', 7, 0, false};

struct Rect {
  int top, left, bottom, right;
  bool contains(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
};

class WindowBoxTest : public ::testing::Test {
 protected:
  // A screen of dots shows every cell the box touches.
  WindowBoxTest() { dots(); }
  void dots() {
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) con.put_cell(r, c, kDot);
  }
  // The cells a frame changed from the dots: exactly a filled rectangle of
  // spaces in `attribute`?
  static testing::AssertionResult shows_fill(const ScreenImage& image, const Rect& rect,
                                             int attribute) {
    const Cell space{' ', uint8_t(attribute & 15), uint8_t(attribute >> 4), false};
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        const Cell& got = image.cells[r - 1][c - 1];
        const Cell& want = rect.contains(r, c) ? space : kDot;
        if (!(got == want))
          return testing::AssertionFailure() << "cell " << r << "," << c << " is '" << got.ch
                                             << "' " << int(got.fg) << " on " << int(got.bg);
      }
    return testing::AssertionSuccess();
  }
  std::string row_chars(int row, int from, int to) const {
    return con.row_text(row).substr(std::size_t(from - 1), std::size_t(to - from + 1));
  }

  FrameHost host;
  Console con{host};
};

// The reference length of one fill and of the chirp, in microseconds.
const int64_t kFill = box_timing::fill_us();
const int64_t kChirp = box_timing::chirp_us();

TEST_F(WindowBoxTest, ReferenceLengths) {
  EXPECT_NEAR(double(kFill), 8890, 5);    // 51 pauses of 416 counts
  EXPECT_NEAR(double(kChirp), 42533, 5);  // 101 500 counts
}

TEST_F(WindowBoxTest, GrowsFromTheCentreFrameByFrameAtTheReferencePace) {
  struct Case {
    Rect box;
    int attribute;
    std::vector<Rect> steps;  // the frames of the growing effect, centre cell first
  };
  const Case cases[] = {
      // The forecast's output question.
      {{11, 15, 17, 65}, 15, {{14, 40, 14, 40}, {13, 35, 15, 45}, {12, 30, 16, 50}}},
      // "Please Wait" of the hand-offs and of the compatibility module.
      {{11, 24, 15, 55}, 14, {{13, 39, 13, 39}, {12, 36, 14, 42}}},
      // "Please Wait" of the forecast module.
      {{11, 25, 15, 55}, 14, {{13, 40, 13, 40}, {12, 37, 14, 43}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box.left);
    host.frames.clear();
    const int64_t start = host.now;
    window_box(con, "", 2, c.box.top, c.box.left, c.box.bottom, c.box.right, c.attribute, 3, -4, 1);
    // Each fill, then the final fill, then the finished box.
    ASSERT_EQ(host.frames.size(), c.steps.size() + 2);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_TRUE(shows_fill(host.frames[i].image, c.steps[i], c.attribute)) << "step " << i;
      // A fill shows when its last row is written, one pause before its end.
      EXPECT_NEAR(double(host.frames[i].at - start),
                  double(kChirp + int64_t(i + 1) * kFill) - kFill / 51.0, 2)
          << "step " << i;
    }
    EXPECT_TRUE(shows_fill(host.frames[c.steps.size()].image, c.box, c.attribute));
    const int64_t total = kChirp + int64_t(c.steps.size() + 1) * kFill;
    EXPECT_NEAR(double(host.frames.back().at - start), double(total), 2);
    EXPECT_NEAR(double(host.now - start), double(total), 2);
    dots();
  }
}

TEST_F(WindowBoxTest, WithoutGrowingOrWithoutChirpNothingExtraIsShown) {
  // Shadow 4 without growing: one fill, no chirp even with sound 1.
  window_box(con, "", 2, 11, 15, 17, 65, 15, 3, 4, 1);
  ASSERT_EQ(host.frames.size(), 2u);
  EXPECT_TRUE(shows_fill(host.frames[0].image, {11, 15, 17, 65}, 15));
  EXPECT_NEAR(double(host.now), double(kFill), 2);

  // Growing with sound 0: the first frame is already the first growth step.
  host.frames.clear();
  dots();
  const int64_t start = host.now;
  window_box(con, "", 2, 11, 15, 17, 65, 15, 3, -4, 0);
  ASSERT_EQ(host.frames.size(), 4u);
  EXPECT_TRUE(shows_fill(host.frames[0].image, {13, 35, 15, 45}, 15));
  EXPECT_NEAR(double(host.now - start), double(3 * kFill), 2);
}

TEST_F(WindowBoxTest, SmallBoxesGrowByOneRowAndColumnPerStep) {
  window_box(con, "", 2, 5, 5, 11, 11, 0x1E, 2, -4, 0);  // 7 x 7, centre 8,8
  ASSERT_EQ(host.frames.size(), 4u);
  EXPECT_TRUE(shows_fill(host.frames[0].image, {7, 7, 9, 9}, 0x1E));
  EXPECT_TRUE(shows_fill(host.frames[1].image, {6, 6, 10, 10}, 0x1E));
  EXPECT_TRUE(shows_fill(host.frames[2].image, {5, 5, 11, 11}, 0x1E));
}

TEST_F(WindowBoxTest, BorderStyles) {
  const std::string styles[6] = {
      "\x20\x20\x20\x20\x20\x20\x20\x20", "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA",
      "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3", "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3",
      "\xD6\xC4\xB7\xBA\xBD\xC4\xD3\xBA", "\xDB\xDF\xDB\xDB\xDB\xDC\xDB\xDB",
  };
  for (int style = 0; style <= 5; ++style) {
    SCOPED_TRACE(style);
    const std::string& b = styles[style];
    window_box(con, "", 2, 3, 10, 6, 15, 14, style, 0, 0);
    EXPECT_EQ(row_chars(3, 10, 15), b.substr(0, 1) + std::string(4, b[1]) + b.substr(2, 1));
    for (int r = 4; r <= 5; ++r)
      EXPECT_EQ(row_chars(r, 10, 15), b.substr(7, 1) + "    " + b.substr(3, 1));
    EXPECT_EQ(row_chars(6, 10, 15), b.substr(6, 1) + std::string(4, b[5]) + b.substr(4, 1));
    for (int r = 3; r <= 6; ++r)
      for (int c = 10; c <= 15; ++c) EXPECT_EQ(con.cell(r, c), (Cell{con.cell(r, c).ch, 14, 0}));
  }
}

TEST_F(WindowBoxTest, OneRowBoxHasNoBorderButItsTitle) {
  window_box(con, "HI", 1, 5, 10, 5, 20, 0x70, 1, 0, 0);
  EXPECT_EQ(row_chars(5, 10, 20), "  \xB5HI\xC6     ");
}

TEST_F(WindowBoxTest, ShadowsKeepTheCharactersAndTakeDarkGrey) {
  struct Case {
    int shadow;
    Rect strip_row, strip_cols;  // the one-row strip and the two-column strip
  };
  // Box rows 10-13, columns 30-39 (H 4, W 10).
  const Case cases[] = {
      {2, {9, 28, 9, 37}, {9, 28, 12, 29}},
      {3, {9, 32, 9, 41}, {9, 40, 12, 41}},
      {-4, {14, 32, 14, 41}, {11, 40, 14, 41}},
      {5, {14, 28, 14, 37}, {11, 28, 14, 29}},
  };
  const Rect box{10, 30, 13, 39};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shadow);
    dots();
    window_box(con, "", 2, 10, 30, 13, 39, 0x1F, 0, c.shadow, 0);
    for (int r = 1; r <= kRows; ++r)
      for (int col = 1; col <= kCols; ++col) {
        const Cell& got = con.cell(r, col);
        if (box.contains(r, col)) {
          EXPECT_EQ(got, (Cell{' ', 15, 1, false})) << r << "," << col;
        } else if (c.strip_row.contains(r, col) || c.strip_cols.contains(r, col)) {
          EXPECT_EQ(got, (Cell{'.', 8, 0, false})) << r << "," << col;
        } else {
          EXPECT_EQ(got, kDot) << r << "," << col;
        }
      }
  }
}

TEST_F(WindowBoxTest, ShadowsAndTitlesStopAtTheScreenEdge) {
  window_box(con, "A LONG TITLE", 3, 1, 1, 3, 6, 0x70, 1, 2, 0);
  window_box(con, "A LONG TITLE", 6, 23, 75, 25, 80, 0x70, 1, 4, 0);
  // Nothing wrapped onto other rows: the row under the first box is untouched
  // beyond its columns, and row 22 is untouched.
  EXPECT_EQ(row_chars(4, 7, 80), std::string(74, '.'));
  EXPECT_EQ(con.row_text(22), std::string(80, '.'));
}

TEST_F(WindowBoxTest, TitlePlacesAndSwappedColours) {
  struct Case {
    int place;
    int row, col;  // the bracket before the title
    int title_attribute;
  };
  // Box rows 5-9, columns 11-40 (W 30), title "ABCD" (n 4), attribute 14.
  const Case cases[] = {
      {1, 5, 13, 14}, {2, 5, 23, 14}, {3, 5, 33, 14},  {4, 9, 13, 14},
      {5, 9, 23, 14}, {6, 9, 33, 14}, {-2, 5, 23, 96}, {-6, 9, 33, 96},
      {0, 5, 13, 14}, {7, 5, 13, 14}, {-9, 5, 13, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    window_box(con, "ABCD", c.place, 5, 11, 9, 40, 14, 3, 0, 0);
    EXPECT_EQ(con.cell(c.row, c.col), (Cell{181, 14, 0, false}));
    for (int i = 0; i < 4; ++i) {
      const Cell want{uint8_t('A' + i), uint8_t(c.title_attribute & 15),
                      uint8_t(c.title_attribute >> 4), false};
      EXPECT_EQ(con.cell(c.row, c.col + 1 + i), want) << i;
    }
    EXPECT_EQ(con.cell(c.row, c.col + 5), (Cell{198, 14, 0, false}));
  }
}

TEST_F(WindowBoxTest, SwappedAttributesAndTitleBrackets) {
  EXPECT_EQ(swapped_attribute(14), 96);
  EXPECT_EQ(swapped_attribute(31), 113);
  EXPECT_EQ(swapped_attribute(0x8E), 0x68);  // blink becomes intensity

  window_box(con, "XY", -1, 5, 11, 9, 40, 31, 2, 0, 0);
  EXPECT_EQ(con.cell(5, 13), (Cell{180, 15, 1, false}));
  EXPECT_EQ(con.cell(5, 14), (Cell{'X', 1, 7, false}));
  EXPECT_EQ(con.cell(5, 16), (Cell{195, 15, 1, false}));
  window_box(con, "XY", 1, 5, 11, 9, 40, 31, 5, 0, 0);
  EXPECT_EQ(con.cell(5, 13).ch, 223);
  EXPECT_EQ(con.cell(5, 16).ch, 223);
  window_box(con, "XY", 4, 5, 11, 9, 40, 31, 5, 0, 0);
  EXPECT_EQ(con.cell(9, 13).ch, 220);
  EXPECT_EQ(con.cell(9, 16).ch, 220);
  window_box(con, "XY", 4, 5, 11, 9, 40, 31, 0, 0, 0);
  EXPECT_EQ(row_chars(9, 13, 16), " XY ");
}

TEST_F(WindowBoxTest, EmptyTitleAndBlinkingAttribute) {
  window_box(con, "", -2, 11, 24, 15, 55, 14, 3, -4, 1);
  EXPECT_EQ(row_chars(11, 24, 55), "\xD5" + std::string(30, '\xCD') + "\xB8");
  EXPECT_EQ(con.cell(11, 40), (Cell{205, 14, 0, false}));
  window_box(con, "", 2, 1, 1, 2, 4, 0x80 | 0x47, 0, 0, 0);
  EXPECT_EQ(con.cell(1, 1), (Cell{' ', 7, 4, true}));
}

TEST_F(WindowBoxTest, LeavesCursorAndColoursAndSoundsAsAsked) {
  con.set_colours({11, 1});
  con.move(7, 33);
  window_box(con, "", 2, 11, 15, 17, 65, 15, 3, -4, 3);
  EXPECT_EQ(con.row(), 7);
  EXPECT_EQ(con.col(), 33);
  EXPECT_EQ(con.fg(), 11);
  EXPECT_EQ(con.bg(), 1);
  EXPECT_EQ(host.bells, 1);

  const int64_t start = host.now;
  window_box(con, "", 2, 11, 15, 17, 65, 15, 3, 4, 2);
  EXPECT_EQ(host.bells, 1);
  EXPECT_NEAR(double(host.now - start), double(kFill + box_timing::kClickUs), 2);
}

}  // namespace
}  // namespace kv
