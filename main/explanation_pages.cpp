#include "main/explanation_pages.h"

#include <array>

namespace kv {

namespace {

// First lines of paragraphs start at column 18, the lines that follow at 15.
constexpr ScreenText kPage1[] = {
    {11, 18, "A biorhythm is a cyclical pattern of biological"},
    {12, 15, "activity that starts at birth. It is made of three"},
    {13, 15, "sine-wave cycles that govern your (P)hysical,"},
    {14, 15, "(E)motional and (I)ntellectual highs and lows."},
};
constexpr ScreenText kPage1Letters[] = {
    {13, 50, "P"},
    {14, 16, "E"},
    {14, 32, "I"},
};

constexpr ScreenText kPage2[] = {
    {7, 18, "The (P)hysical cycle repeats every 23 days. It"},
    {8, 15, "governs your energy, vitality, stamina, vigour,"},
    {9, 15, "endurance and initiative."},
    {11, 18, "When `P' is `UP', with its `P' plotted to the"},
    {12, 15, "right of the centre line marked `CRITICAL', you feel"},
    {13, 15, "better and have more energy, and you do not fall ill"},
    {14, 15, "as easily as on other days."},
    {16, 18, "When it is `DOWN', to the left of that line, you"},
    {17, 15, "tire more easily, and you catch colds and other"},
    {18, 15, "illnesses more easily than on other days."},
};
constexpr ScreenText kPage2Letters[] = {
    {7, 23, "P"},
    {11, 24, "P"},
    {11, 46, "P"},
};

constexpr ScreenText kPage3[] = {
    {8, 18, "The (E)motional cycle repeats every 28 days. It"},
    {9, 15, "governs your sensitivity and your temperament."},
    {11, 18, "When `E' is `UP', with its `E' on the positive"},
    {12, 15, "(right) side of the centre line, you tend to be"},
    {13, 15, "cheerful, creative, artistic and sensuous."},
    {15, 18, "When it is `DOWN', on the negative side, you are"},
    {16, 15, "more likely to be moody, bad-tempered, irritable"},
    {17, 15, "and depressed."},
};
constexpr ScreenText kPage3Letters[] = {
    {8, 23, "E"},
    {11, 24, "E"},
    {11, 46, "E"},
};

constexpr ScreenText kPage4[] = {
    {8, 18, "The (I)ntellectual cycle repeats every 33 days."},
    {9, 15, "It governs your capacity for thinking."},
    {11, 18, "When `I' is `UP', with its `I' right of the line,"},
    {12, 15, "you think quickly, solve problems, do well on tests,"},
    {13, 15, "concentrate easily and retain facts."},
    {15, 18, "When it is `DOWN', your memory is weaker and your"},
    {16, 15, "judgment is poor. It is harder to concentrate, and"},
    {17, 15, "you are more likely to make poor decisions than on"},
    {18, 15, "other days."},
};
constexpr ScreenText kPage4Letters[] = {
    {8, 23, "I"},
    {11, 24, "I"},
    {11, 46, "I"},
};

constexpr ScreenText kPage5[] = {
    {8, 18, "The sizes of the swings mean nothing beyond"},
    {9, 15, "showing negative, zero and positive values."},
    {11, 18, "Zero days, where a curve crosses the centre line,"},
    {12, 15, "are the (C)ritical days. On such days your system"},
    {13, 15, "may be in turmoil: things tend to go wrong, and"},
    {14, 15, "accidents are more likely than on other days."},
    {15, 15, "Being aware of your critical or zero days ahead"},
    {16, 15, "of time may help you to prevent unforeseen"},
    {17, 15, "problems."},
};
constexpr ScreenText kPage5Letters[] = {
    {12, 24, "C"},
};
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

std::span<const ExplanationPage> explanation_pages() {
  return kPages;
}

std::span<const PrintedLine> printed_explanation() {
  return kPrintout;
}

}  // namespace kv
