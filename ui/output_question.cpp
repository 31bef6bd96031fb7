/*
 * Asks in a window box whether a report goes to the screen or the printer, and turns the key into
 * a ReportOutput. The printer choice returns only after a second prompt has been answered with a
 * key.
 */
#include "ui/output_question.h"

#include "ui/question.h"
#include "ui/window_box.h"

namespace kv {

namespace {

constexpr Scheme kTextColours = palette::yellow_on_black;

// The second line spans columns 27 to 53 and so covers the question, which stands at columns 30 to
// 51 of the same row.
constexpr DrawnText kPrinterPrompt[] = {
    {kTextColours, {13, 27, "Make sure printer is ready"}},
    {kTextColours, {15, 27, "and PRESS ANY KEY to Print!"}},
};

}  // namespace

ReportOutput ask_output(Console& console, const OutputQuestion& question) {
  window_box(console, "", 2, 11, 15, 17, 65, box_attribute(console, question.box),
             box_border::double_across, -box_shadow::lower_right, box_sound::chirp);
  const DrawnText texts[] = {
      {kTextColours, question.title},
      {kTextColours, {15, 30, "(S)creen or (P)rinter?"}},
  };
  const QuestionAnswer answer = ask(console, {.texts = texts,
                                              .choices = "SP",
                                              .other_keys = OtherKeys::ignore,
                                              .esc_gives_up = question.esc_gives_up});
  if (answer.gave_up()) return ReportOutput::given_up;
  if (answer.choice == 'S') return ReportOutput::screen;
  draw_texts(console, kPrinterPrompt);
  // Which key comes is not looked at, so ESC goes on to the printer as well.
  console.wait_key();
  return ReportOutput::printer;
}

}  // namespace kv
