/*
 * Turns the arguments after a report command's name into a ReportArguments, or throws
 * ArgumentFault at the first broken rule. ArgumentReader::read looks for a help request, then
 * walks the line once; option finds the OptionSpec of each option and calls its apply with the
 * reader itself and the value. Rules that concern several options together wait for finish_persons
 * and finish_rest, when the whole line is known. Along the way at_ is the next argument to read
 * and seen_ lists the options given that may not repeat.
 */
#include "reports/report_arguments.h"

#include <vector>

#include "core/date_text.h"
#include "reports/argument_reader.h"
#include "reports/report_options.h"

namespace kv {

namespace {

constexpr int kMaxDayCount = 32767;
constexpr int kDefaultChartDays = 30;
constexpr int kDefaultCriticalDays = 365;

bool takes_range(Report r) {
  return r == Report::chart || r == Report::critical_days;
}

// Six digits at most, so std::stoi on an accepted value can neither throw nor overflow. A sign, a
// space or an empty value is refused.
bool plain_number(const std::string& value) {
  if (value.empty() || value.size() > 6) return false;
  for (char c : value)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string command_of(Report r) {
  return "KV45 " + std::string(report_name(r));
}

bool is_help(const std::string& arg) {
  return arg == "--help" || arg == "-h";
}

}  // namespace

ArgumentReader::ArgumentReader(Report report, std::span<const std::string> args) : args_(args) {
  result_.report = report;
}

// Does not return, so the code after a failed check never runs and spacing and format can end with
// this call. The status keeps its default of 2.
void ArgumentReader::fault(const std::string& argument, const std::string& rule) {
  throw ArgumentFault{argument, rule};
}

// Looks through the line as the options read it (values are skipped, and
// "--" ends the options) for --help.
bool ArgumentReader::asks_for_help() const {
  for (std::size_t i = 0; i < args_.size(); ++i) {
    const std::string& arg = args_[i];
    if (arg == "--") return false;
    if (is_help(arg)) return true;
    const OptionSpec* o = find_option(result_.report, arg);
    // Steps over the option's value: in "--name --help" the second word is the name, not a request
    // for help.
    if (o && !o->value.empty()) ++i;
  }
  return false;
}

ReportArguments ArgumentReader::read() {
  if (asks_for_help()) {
    result_.help = true;
    return result_;
  }
  // Once "--" has cleared this, each argument goes to operand, even one that starts with a dash. A
  // lone "-" goes there too, being too short for an option.
  bool options = true;
  while (at_ < args_.size()) {
    const std::string& arg = args_[at_++];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      option(arg);
    } else {
      operand(arg);
    }
  }
  finish_persons();
  finish_rest();
  return result_;
}

// Throws for whatever it is given, since no report command has operands.
void ArgumentReader::operand(const std::string& arg) const {
  const std::string command = command_of(result_.report);
  fault(arg, command + " takes options only (" + command + " --help)");
}

// Splits off an attached value, looks up the name, refuses a repeat and finds the value.
// "--days=30" becomes the name "--days" and the value "30"; "--days=" attaches an empty value and
// leaves the next argument alone.
void ArgumentReader::option(const std::string& arg) {
  // --name=VALUE, -oVALUE and the option and its value as two arguments.
  std::string name = arg;
  std::optional<std::string> attached;
  if (arg.rfind("--", 0) == 0) {
    if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      attached = arg.substr(eq + 1);
    }
  } else if (arg.size() > 2) {
    name = arg.substr(0, 2);
    attached = arg.substr(2);
  }
  const OptionSpec* o = find_option(result_.report, name);
  const std::string command = command_of(result_.report);
  if (!o) fault(arg, "not an option of " + command + " (" + command + " --help)");
  // An alias is noted under the name it stands for, so the short and the long form together count
  // as given twice.
  const std::string key = std::string(o->alias_of.empty() ? o->name : o->alias_of);
  if (!o->repeats) {
    // The spaces around the key make this a match of whole names, so one option is not found
    // inside a longer one. finish_rest searches in the same way.
    if (seen_.find(" " + key + " ") != std::string::npos) fault(name, "given twice");
    seen_ += " " + key + " ";
  }
  if (o->value.empty()) {
    if (attached) fault(arg, "takes no value");
    o->apply(*this, name, "");
    return;
  }
  if (!attached) {
    if (at_ >= args_.size()) fault(name, "needs a value");
    // Taken whatever it looks like, even "--" or another option. asks_for_help skips values by the
    // same rule, and the two must stay in step.
    attached = args_[at_++];
  }
  // The first text is what a message shows, the second the bare value: "--days 30" and "30", also
  // when the line had "--days=30".
  o->apply(*this, name + " " + *attached, *attached);
}

CalendarDate ArgumentReader::date_value(const std::string& shown, const std::string& value) const {
  const DateText d = read_date_text(value);
  if (d.fault == DateTextFault::form) fault(shown, "a date is MM/DD/YYYY or YYYY-MM-DD");
  if (d.fault == DateTextFault::rejected)
    fault(shown, "the program cannot accept this date (a day the month has, 1701 to 4000)");
  return d.date;
}

// plain_number has to be tested first, as it keeps std::stoi from throwing. 32768 passes it and is
// refused by the last test.
int ArgumentReader::day_count(const std::string& shown, const std::string& value) const {
  if (!plain_number(value) || std::stoi(value) < 1 || std::stoi(value) > kMaxDayCount)
    fault(shown, "the number of days is a whole number from 1 to 32767");
  return std::stoi(value);
}

LineSpacing ArgumentReader::spacing(const std::string& shown, const std::string& value) const {
  if (value == "single") return LineSpacing::single;
  if (value == "double") return LineSpacing::double_spaced;
  if (value == "lines") return LineSpacing::double_with_lines;
  fault(shown, "the spacing is single, double or lines");
}

// Skips the formats whose report bits lack this report, so a name that only another report knows
// is refused as well. The list of names is complete only when none matched, which is when the
// message needs it.
ReportFormat ArgumentReader::format(const std::string& shown, const std::string& value) const {
  std::vector<std::string_view> names;
  for (const FormatSpec& f : format_specs()) {
    if ((f.reports & report_bit(result_.report)) == 0) continue;
    if (f.name == value) return f.format;
    names.push_back(f.name);
  }
  // "text, pdf, json or csv"
  std::string listed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Of three names the second follows ", " and the third " or "; a single name gets neither.
    if (i > 0) listed += i + 1 == names.size() ? " or " : ", ";
    listed += names[i];
  }
  fault(shown, command_of(result_.report) + " writes " + listed);
}

PictureSize ArgumentReader::picture_size(const std::string& shown, const std::string& value) const {
  PictureSize size;
  if (!read_picture_size(value, size))
    fault(shown, "the size is WIDTHxHEIGHT in pixels, each side " +
                     std::to_string(kMinPictureSide) + " to " + std::to_string(kMaxPictureSide));
  return size;
}

std::string ArgumentReader::file_name(const std::string& shown, const std::string& value) const {
  // The two quotes make the empty value visible in the message.
  if (value.empty()) fault(shown + "''", "needs a file name");
  return value;
}

// Finds the person a --name or --born belongs to and sets the flag that `has` points to. The last
// person is continued only if it is not a database entry and still lacks this part, so the two
// options may come in either order. "--born D --name A --name B" completes one person and starts a
// second. The reference is good only until another person is added.
PersonArgument& ArgumentReader::open_person(bool PersonArgument::*has) {
  std::vector<PersonArgument>& persons = result_.persons;
  if (persons.empty() || persons.back().entry != 0 || persons.back().*has ||
      (persons.back().has_name && persons.back().has_born))
    persons.emplace_back();
  PersonArgument& p = persons.back();
  p.*has = true;
  return p;
}

void ArgumentReader::person_name(const std::string& value) {
  open_person(&PersonArgument::has_name).name = value;
}

void ArgumentReader::person_born(const std::string& value) {
  const CalendarDate born = date_value("--born " + value, value);
  open_person(&PersonArgument::has_born).born = born;
}

void ArgumentReader::person_entry(const std::string& shown, const std::string& value) {
  if (!plain_number(value) || std::stoi(value) < 1 || std::stoi(value) > 34)
    fault(shown, "an entry of the name database is a number from 1 to 34");
  if (!result_.persons.empty()) {
    const PersonArgument& last = result_.persons.back();
    // open_person does not go back past an entry, so a half-given person before it could no longer
    // be completed.
    if (last.entry == 0 && !(last.has_name && last.has_born)) incomplete(last);
  }
  PersonArgument p;
  p.entry = std::stoi(value);
  result_.persons.push_back(p);
}

// Expects a person that lacks the name, the date or both, and throws in either branch.
void ArgumentReader::incomplete(const PersonArgument& p) {
  if (p.has_name) fault("--name " + p.name, "a --name needs its --born DATE");
  fault("--born", "a --born needs its --name TEXT");
}

void ArgumentReader::finish_persons() const {
  // Half-given persons are reported before the count is judged: a lone "--name A" is told about
  // its missing --born even where two persons are wanted.
  for (const PersonArgument& p : result_.persons)
    if (p.entry == 0 && !(p.has_name && p.has_born)) incomplete(p);
  const std::size_t wanted = std::size_t(report_spec(result_.report).persons);
  if (result_.persons.size() < wanted)
    fault("", wanted == 2 ? "needs two persons: --name TEXT --born DATE or --entry N, twice"
                          : "needs a person: --name TEXT --born DATE, or --entry N");
  if (result_.persons.size() > wanted)
    fault("", wanted == 2 ? "takes two persons, not more" : "takes one person only");
}

void ArgumentReader::finish_rest() {
  const Report r = result_.report;
  const bool days_given = seen_.find(" --days ") != std::string::npos;
  if (days_given && result_.to) fault("--to", "give --days or --to, not both");
  // The default is set even when --to is given; day_count in report_command.cpp then goes by --to
  // and ignores it.
  if (!days_given && takes_range(r))
    result_.days = r == Report::chart ? kDefaultChartDays : kDefaultCriticalDays;
  const bool printout = format_spec(result_.format).printout;
  if (!printout && result_.cover)
    fault("--cover", "the cover sheet is in the text and pdf forms only");
  // Asks seen_ and not the value, because "--spacing single" leaves the same value as no option at
  // all.
  if (!printout && seen_.find(" --spacing ") != std::string::npos)
    fault("--spacing", "the line spacing is in the text and pdf forms only");
  const bool picture = result_.format == ReportFormat::svg || result_.format == ReportFormat::png;
  if (!picture && seen_.find(" --size ") != std::string::npos)
    fault("--size", "the picture's size is in the svg and png forms only");
}

std::optional<Report> report_named(std::string_view name) {
  for (const ReportSpec& r : report_specs())
    if (r.name == name) return r.report;
  return std::nullopt;
}

std::string_view report_name(Report report) {
  return report_spec(report).name;
}

// The reader gathers its state over a single line, so each call makes a new one.
ReportArguments read_report_arguments(Report report, std::span<const std::string> args) {
  return ArgumentReader(report, args).read();
}

}  // namespace kv
