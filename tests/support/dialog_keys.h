#pragma once
// The request dialogs' answers as screen_scenario keys, question by question:
// Ada Lovelace, born 10 December 1815, on 9 June 1995.

#include <string>

namespace kv::test::dialog_keys {

inline const std::string kChart = "b";
inline const std::string kForecast = "f";
inline const std::string kDate = "06091995";
inline const std::string kPerson = "Ada Lovelace<Enter>";
inline const std::string kBirth = "12101815";
// Up to the chart's day count, the forecast's output question.
inline const std::string kToDayCount = kChart + kDate + kPerson + kBirth;
inline const std::string kToForecastOutput = kForecast + kDate + kPerson + kBirth;
// 30 days: the cover sheet question, then the readiness panel of a printed chart.
inline const std::string kToCoverSheet = kToDayCount + "30<Enter>";
inline const std::string kToPanel = kToCoverSheet + "np<Enter>";

}  // namespace kv::test::dialog_keys
