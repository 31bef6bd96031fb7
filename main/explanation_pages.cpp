/*
 * Holds the explanation as constant tables and hands them out as spans, so nothing is built or
 * copied at run time. Each screen page is a pair of tables, the text lines and the single letters
 * drawn over them afterwards, and the two are tied together by screen position alone. The printed
 * version is a separate table with its own wording, so a change to a fact such as a cycle's length
 * has to be made in both.
 */
#include "main/explanation_pages.h"

#include <array>

namespace kv {

namespace {

// The body text and the letters over it differ only in these two schemes, so a change here
// recolours the five pages together.
constexpr Scheme kText = palette::yellow_on_blue;
constexpr Scheme kWhite = palette::bright_white;

// First lines of paragraphs start at column 18, the lines that follow at 15.
constexpr DrawnText kPage1[] = {
    {kText, {11, 18, "A biorhythm is a cyclical pattern of biological"}},
    {kText, {12, 15, "activity that starts at birth. It is made of three"}},
    {kText, {13, 15, "sine-wave cycles that govern your (P)hysical,"}},
    {kText, {14, 15, "(E)motional and (I)ntellectual highs and lows."}},
};
// A letter's column is its line's column plus the number of characters before it. On row 13 the
// text starts at 15 and 35 characters come before the P, which gives 50. Rewording a line means
// counting again, or the white letter lands on another character.
constexpr DrawnText kPage1Letters[] = {
    {kWhite, {13, 50, "P"}},
    {kWhite, {14, 16, "E"}},
    {kWhite, {14, 32, "I"}},
};

// Rows 7 to 18 are the full height that the pages use. The longest lines, such as the 52
// characters of row 12 from column 15, end at column 66, inside the frame that show_page draws.
constexpr DrawnText kPage2[] = {
    {kText, {7, 18, "The (P)hysical cycle repeats every 23 days. It"}},
    {kText, {8, 15, "governs your energy, vitality, stamina, vigour,"}},
    {kText, {9, 15, "endurance and initiative."}},
    {kText, {11, 18, "When `P' is `UP', with its `P' plotted to the"}},
    {kText, {12, 15, "right of the centre line marked `CRITICAL', you feel"}},
    {kText, {13, 15, "better and have more energy, and you do not fall ill"}},
    {kText, {14, 15, "as easily as on other days."}},
    {kText, {16, 18, "When it is `DOWN', to the left of that line, you"}},
    {kText, {17, 15, "tire more easily, and you catch colds and other"}},
    {kText, {18, 15, "illnesses more easily than on other days."}},
};
// Row 11 quotes its letter twice. The line starts at column 18, with 6 characters before the first
// P and 28 before the second, hence columns 24 and 46.
constexpr DrawnText kPage2Letters[] = {
    {kWhite, {7, 23, "P"}},
    {kWhite, {11, 24, "P"}},
    {kWhite, {11, 46, "P"}},
};

constexpr DrawnText kPage3[] = {
    {kText, {8, 18, "The (E)motional cycle repeats every 28 days. It"}},
    {kText, {9, 15, "governs your sensitivity and your temperament."}},
    {kText, {11, 18, "When `E' is `UP', with its `E' on the positive"}},
    {kText, {12, 15, "(right) side of the centre line, you tend to be"}},
    {kText, {13, 15, "cheerful, creative, artistic and sensuous."}},
    {kText, {15, 18, "When it is `DOWN', on the negative side, you are"}},
    {kText, {16, 15, "more likely to be moody, bad-tempered, irritable"}},
    {kText, {17, 15, "and depressed."}},
};
// The same columns as on the physical page, because the openings "The (" and "When `E' is `UP',
// with its `" are as long as the ones there.
constexpr DrawnText kPage3Letters[] = {
    {kWhite, {8, 23, "E"}},
    {kWhite, {11, 24, "E"}},
    {kWhite, {11, 46, "E"}},
};

// Row 11 starts at the paragraph column 18 and has 49 characters, so it too ends at column 66; a
// longer line has to be broken earlier.
constexpr DrawnText kPage4[] = {
    {kText, {8, 18, "The (I)ntellectual cycle repeats every 33 days."}},
    {kText, {9, 15, "It governs your capacity for thinking."}},
    {kText, {11, 18, "When `I' is `UP', with its `I' right of the line,"}},
    {kText, {12, 15, "you think quickly, solve problems, do well on tests,"}},
    {kText, {13, 15, "concentrate easily and retain facts."}},
    {kText, {15, 18, "When it is `DOWN', your memory is weaker and your"}},
    {kText, {16, 15, "judgment is poor. It is harder to concentrate, and"}},
    {kText, {17, 15, "you are more likely to make poor decisions than on"}},
    {kText, {18, 15, "other days."}},
};
constexpr DrawnText kPage4Letters[] = {
    {kWhite, {8, 23, "I"}},
    {kWhite, {11, 24, "I"}},
    {kWhite, {11, 46, "I"}},
};

constexpr DrawnText kPage5[] = {
    {kText, {8, 18, "The sizes of the swings mean nothing beyond"}},
    {kText, {9, 15, "showing negative, zero and positive values."}},
    {kText, {11, 18, "Zero days, where a curve crosses the centre line,"}},
    {kText, {12, 15, "are the (C)ritical days. On such days your system"}},
    {kText, {13, 15, "may be in turmoil: things tend to go wrong, and"}},
    {kText, {14, 15, "accidents are more likely than on other days."}},
    {kText, {15, 15, "Being aware of your critical or zero days ahead"}},
    {kText, {16, 15, "of time may help you to prevent unforeseen"}},
    {kText, {17, 15, "problems."}},
};
// Row 12 starts at column 15 and has 9 characters before the C, hence column 24. One entry is
// enough, as the span carries the table's length.
constexpr DrawnText kPage5Letters[] = {
    {kWhite, {12, 24, "C"}},
};
// The order here is the order in which the pages are turned. Each text table must stand beside its
// own letters, since a wrong pairing still compiles and would write letters into another page's
// text. The array's size has to follow the number of pages: one set too large would add an empty
// page at the end.
constexpr std::array<ExplanationPage, 5> kPages{{
    {kPage1, kPage1Letters},
    {kPage2, kPage2Letters},
    {kPage3, kPage3Letters},
    {kPage4, kPage4Letters},
    {kPage5, kPage5Letters},
}};

// A title, then the pages' explanation in four sections; paragraphs indent
// their first line by 11 spaces and the lines that follow by 8.
constexpr PrintedLine kPrintout[] = {
    {30, "WHAT IS A BIORHYTHM? "},
    {30, "-------------------- "},
    {},
    {},
    {11, "A biorhythm is a cyclical pattern of biological"},
    {8, "activity from birth on. Its three sine-wave cycles govern"},
    {8, "your physical, emotional and intellectual highs and lows."},
    {},
    {31, "--- (P)hysical ---"},
    {},
    {11, "This cycle repeats every 23 days and governs energy,"},
    {8, "vitality, stamina, vigour, endurance and initiative."},
    {},
    {11, "When `P' is `UP', to the right of the centre line"},
    {8, "marked `CRITICAL', you feel better and have more energy,"},
    {8, "and you do not fall ill as easily."},
    {},
    {11, "When it is `DOWN', to the left of that line, you tire"},
    {8, "more easily, and you catch colds and other illnesses"},
    {8, "more easily than on other days."},
    {},
    {31, "--- (E)motional ---"},
    {},
    {11, "This cycle repeats every 28 days and governs your"},
    {8, "sensitivity and your temperament."},
    {},
    {11, "When `E' is `UP', on the positive (right) side of the"},
    {8, "centre line, you tend to be cheerful, creative, artistic"},
    {8, "and sensuous."},
    {},
    {11, "When it is `DOWN', on the negative side, you tend to"},
    {8, "be moody, bad-tempered, irritable and depressed."},
    {},
    {30, "--- (I)ntellectual ---"},
    {},
    {11, "This cycle repeats every 33 days and governs your"},
    {8, "capacity for thinking."},
    {},
    {11, "When `I' is `UP', you think quickly and solve problems"},
    {8, "well, you do well on tests, you concentrate easily, and"},
    {8, "you retain facts."},
    {},
    {11, "When it is `DOWN', your memory is weaker and your"},
    {8, "judgment is poor, it is harder to concentrate, and you"},
    {8, "are more likely to make poor decisions."},
    {},
    {27, "--- Critical or Zero days ---"},
    {},
    {11, "The sizes of the swings mean nothing beyond showing"},
    {8, "negative, zero and positive values."},
    {},
    {11, "Zero days, where a curve crosses the centre line, are"},
    {8, "the critical days. On them your system may be in turmoil:"},
    {8, "things tend to go wrong, and accidents are more likely"},
    {8, "than on other days. Being aware of them ahead of time may"},
    {8, "help you to prevent unforeseen problems, so watch for"},
    {8, "your `CRITICAL' or `ZERO' days."},
};
}  // namespace

// The spans lead to tables with static storage, so a caller may keep them for as long as the
// program runs.
std::span<const ExplanationPage> explanation_pages() {
  return kPages;
}

// The empty entries count as lines and make the space between paragraphs and sections, so a caller
// must not skip them.
std::span<const PrintedLine> printed_explanation() {
  return kPrintout;
}

}  // namespace kv
