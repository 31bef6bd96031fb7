/*
 * Types the answers to KV45's questions, waiting for each question before its answer so that no
 * key arrives early. A failed wait ends only the walk it is in, and the caller's next steps still
 * run.
 */
#include "request_walk.h"

#include <gtest/gtest.h>

namespace kv::e2e {

void walk_to_main_menu(TmuxSession& t) {
  ASSERT_TRUE(t.wait_for("Version 4.5")) << t.screen();
  t.keys("Space");
  ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
}

void walk_request(TmuxSession& t, const std::string& menu_key, const std::string& date,
                  const std::string& name, const std::string& birth) {
  // Any key other than "b" gets the forecast's wording.
  const bool chart = menu_key == "b";
  t.keys(menu_key);
  ASSERT_TRUE(t.wait_for(chart ? "What is the starting date" : "What is the date to be"))
      << t.screen();
  // The dates go without Enter; the name needs one.
  t.text(date);
  ASSERT_TRUE(t.wait_for(chart ? "Who is this biorhythm for?" : "Who is this forecast for?"))
      << t.screen();
  t.text(name);
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("What is the birthdate")) << t.screen();
  t.text(birth);
  ASSERT_TRUE(t.wait_for(chart ? "want the chart to be?" : "(S)creen or (P)rinter?")) << t.screen();
}

void walk_to_printout(TmuxSession& t, const std::string& days) {
  t.text(days);
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("cover sheet")) << t.screen();
  t.keys("n");
  ASSERT_TRUE(t.wait_for("(S)creen or (P)rinter?")) << t.screen();
  t.keys("p");
  ASSERT_TRUE(t.wait_for("to SINGLE space")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Press ANY KEY to Print")) << t.screen();
  // Returns without waiting for the printout, so a caller can await the menu or interrupt the job.
  t.keys("Space");
}

}  // namespace kv::e2e
