#pragma once
// Reads the arguments of a report command by the table of its options
// (report_options.h): what each option does with its value is a function
// of the table's row, which works on this reader.

#include <span>
#include <string>

#include "reports/report_arguments.h"

namespace kv {

class ArgumentReader {
 public:
  ArgumentReader(Report report, std::span<const std::string> args);
  ReportArguments read();

  ReportArguments& result() { return result_; }

  // The values of the options, each checked by its rule.
  CalendarDate date_value(const std::string& shown, const std::string& value) const;
  int day_count(const std::string& shown, const std::string& value) const;
  LineSpacing spacing(const std::string& shown, const std::string& value) const;
  ReportFormat format(const std::string& shown, const std::string& value) const;
  PictureSize picture_size(const std::string& shown, const std::string& value) const;
  std::string file_name(const std::string& shown, const std::string& value) const;

  // A --name and a --born make one person, in either order; an --entry is
  // one by itself.
  void person_name(const std::string& value);
  void person_born(const std::string& value);
  void person_entry(const std::string& shown, const std::string& value);

  [[noreturn]] static void fault(const std::string& argument, const std::string& rule);

 private:
  bool asks_for_help() const;
  void option(const std::string& arg);
  void operand(const std::string& arg) const;
  PersonArgument& open_person(bool PersonArgument::*has);
  [[noreturn]] static void incomplete(const PersonArgument& p);
  void finish_persons() const;
  void finish_rest();

  std::span<const std::string> args_;
  std::size_t at_ = 0;
  ReportArguments result_;
  std::string seen_;  // the options given so far, each between spaces
};

}  // namespace kv
