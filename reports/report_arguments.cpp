#include "reports/report_arguments.h"

#include <array>

#include "core/date_text.h"

namespace kv {

namespace {

constexpr int kMaxDayCount = 32767;
constexpr int kDefaultChartDays = 30;
constexpr int kDefaultCriticalDays = 365;

struct ReportInfo {
  Report report;
  std::string_view name;
  std::string_view formats;  // as the rule of --format says them
  std::string_view help;
};

constexpr std::string_view kPersonHelp =
    "  --name TEXT --born DATE  the person: a name and a birth date\n"
    "  --entry N                the person of entry N (1 to 34) of NAMES.DAT in the\n"
    "                           current directory\n";

constexpr std::string_view kPersonsHelp =
    "  --name TEXT --born DATE  a person: a name and a birth date\n"
    "  --entry N                a person of NAMES.DAT (entry 1 to 34)\n";

constexpr std::string_view kCommonHelp =
    "  --output FILE            write FILE (whole, or not at all) instead of\n"
    "                           standard output\n"
    "  --help                   show this help and exit\n"
    "\n"
    "DATE is MM/DD/YYYY or YYYY-MM-DD, 1701 to 4000. Errors: exit status 2 for\n"
    "arguments, 1 for a data file that cannot be read. Details: man KV45\n";

const std::array<ReportInfo, 4> kReports = {{
    {Report::chart, "chart", "text, pdf or json",
     "Usage: KV45 chart (--name TEXT --born DATE | --entry N) [--from DATE]\n"
     "                  [--days N] [--cover] [--spacing single|double|lines]\n"
     "                  [--format text|pdf|json] [--output FILE]\n"
     "The biorhythm chart, one line a day, as the printer prints it.\n"
     "\n"},
    {Report::forecast, "forecast", "text, pdf or json",
     "Usage: KV45 forecast (--name TEXT --born DATE | --entry N) [--date DATE]\n"
     "                     [--format text|pdf|json] [--output FILE]\n"
     "The daily forecast: its heading and the reading of the day.\n"
     "\n"},
    {Report::compare, "compare", "text, pdf or json",
     "Usage: KV45 compare PERSON PERSON [--date DATE] [--format text|pdf|json]\n"
     "                    [--output FILE]\n"
     "The compatibility of two persons on a date; each PERSON is\n"
     "--name TEXT --born DATE or --entry N.\n"
     "\n"},
    {Report::critical_days, "critical-days", "text, json or ics",
     "Usage: KV45 critical-days (--name TEXT --born DATE | --entry N) [--from DATE]\n"
     "                          [--days N] [--format text|json|ics] [--output FILE]\n"
     "The days that carry a critical mark (E*, P+, I+, P-, I-); ics is an\n"
     "iCalendar file with one all-day event a mark.\n"
     "\n"},
}};

const ReportInfo& info(Report report) {
  return kReports[std::size_t(report)];
}

std::string_view report_options(Report report) {
  switch (report) {
    case Report::chart:
      return "  --from DATE              the first day (default: today)\n"
             "  --days N                 days of the chart, 1 to 32767 (default 30)\n"
             "  --cover                  the cover sheet before the chart\n"
             "  --spacing single|double|lines\n"
             "                           the printout's line spacing (default single)\n"
             "  --format text|pdf|json   the printout as text (default), the printout\n"
             "                           as PDF, or the chart's data\n";
    case Report::forecast:
      return "  --date DATE              the day of the forecast (default: today)\n"
             "  --format text|pdf|json   the printout as text (default), as PDF, or its\n"
             "                           data\n";
    case Report::compare:
      return "  --date DATE              the day of the comparison (default: today)\n"
             "  --format text|pdf|json   the printout as text (default), as PDF, or its\n"
             "                           data\n";
    case Report::critical_days:
      return "  --from DATE              the first day (default: today)\n"
             "  --days N                 days looked at, 1 to 32767 (default 365)\n"
             "  --format text|json|ics   the chart lines of the days (default), their\n"
             "                           data, or an iCalendar file\n";
  }
  return {};
}

bool takes_range(Report r) {
  return r == Report::chart || r == Report::critical_days;
}

class ArgumentReader {
 public:
  ArgumentReader(Report report, std::span<const std::string> args) : args_(args) {
    result_.report = report;
  }

  ReportArguments read() {
    while (at_ < args_.size()) option(args_[at_++]);
    if (result_.help) return result_;
    finish_persons();
    finish_rest();
    return result_;
  }

 private:
  [[noreturn]] static void fault(const std::string& argument, const std::string& rule) {
    throw ArgumentFault{argument, rule};
  }

  // "--name Ada" or "--name=Ada", as shown in a message.
  std::string shown(const std::string& option, const std::string& value) const {
    return option + " " + value;
  }

  std::string value_of(const std::string& option, std::optional<std::string>& inline_value) {
    if (inline_value) return *inline_value;
    if (at_ >= args_.size()) fault(option, "needs a value");
    return args_[at_++];
  }

  void once(bool& seen, const std::string& option) {
    if (seen) fault(option, "given twice");
    seen = true;
  }

  void option(const std::string& arg) {
    std::string name = arg;
    std::optional<std::string> inline_value;
    if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
    }
    const Report r = result_.report;
    if (name == "--help" && !inline_value) {
      result_.help = true;
    } else if (name == "--name") {
      person_name(value_of(name, inline_value));
    } else if (name == "--born") {
      person_born(value_of(name, inline_value));
    } else if (name == "--entry") {
      person_entry(value_of(name, inline_value));
    } else if ((name == "--date" && !takes_range(r)) || (name == "--from" && takes_range(r))) {
      const std::string v = value_of(name, inline_value);
      once(seen_date_, name);
      result_.date = date_value(name, v);
    } else if (name == "--days" && takes_range(r)) {
      const std::string v = value_of(name, inline_value);
      once(seen_days_, name);
      result_.days = day_count(name, v);
    } else if (name == "--cover" && r == Report::chart && !inline_value) {
      once(seen_cover_, name);
      result_.cover = true;
    } else if (name == "--spacing" && r == Report::chart) {
      const std::string v = value_of(name, inline_value);
      once(seen_spacing_, name);
      result_.spacing = spacing(name, v);
    } else if (name == "--format") {
      const std::string v = value_of(name, inline_value);
      once(seen_format_, name);
      result_.format = format(name, v);
    } else if (name == "--output") {
      const std::string v = value_of(name, inline_value);
      if (result_.output) fault(name, "given twice");
      if (v.empty()) fault(shown(name, "''"), "needs a file name");
      result_.output = v;
    } else {
      fault(arg, "not an option of KV45 " + std::string(info(r).name) + " (KV45 " +
                     std::string(info(r).name) + " --help)");
    }
  }

  CalendarDate date_value(const std::string& option, const std::string& value) const {
    const DateText d = read_date_text(value);
    if (d.fault == DateTextFault::form)
      fault(shown(option, value), "a date is MM/DD/YYYY or YYYY-MM-DD");
    if (d.fault == DateTextFault::rejected)
      fault(shown(option, value),
            "the program cannot accept this date (a day the month has, 1701 to 4000)");
    return d.date;
  }

  static bool plain_number(const std::string& value) {
    if (value.empty() || value.size() > 6) return false;
    for (char c : value)
      if (c < '0' || c > '9') return false;
    return true;
  }

  int day_count(const std::string& option, const std::string& value) const {
    if (!plain_number(value) || std::stoi(value) < 1 || std::stoi(value) > kMaxDayCount)
      fault(shown(option, value), "the number of days is a whole number from 1 to 32767");
    return std::stoi(value);
  }

  LineSpacing spacing(const std::string& option, const std::string& value) const {
    if (value == "single") return LineSpacing::single;
    if (value == "double") return LineSpacing::double_spaced;
    if (value == "lines") return LineSpacing::double_with_lines;
    fault(shown(option, value), "the spacing is single, double or lines");
  }

  ReportFormat format(const std::string& option, const std::string& value) const {
    const bool calendar = result_.report == Report::critical_days;
    if (value == "text") return ReportFormat::text;
    if (value == "json") return ReportFormat::json;
    if (value == "pdf" && !calendar) return ReportFormat::pdf;
    if (value == "ics" && calendar) return ReportFormat::ics;
    fault(shown(option, value), "KV45 " + std::string(info(result_.report).name) + " writes " +
                                    std::string(info(result_.report).formats));
  }

  // A --name and a --born make one person, in either order; an --entry is
  // one by itself.
  PersonArgument& open_person(bool PersonArgument::*has) {
    if (result_.persons.empty() || result_.persons.back().entry != 0 ||
        result_.persons.back().*has ||
        (result_.persons.back().has_name && result_.persons.back().has_born))
      result_.persons.emplace_back();
    PersonArgument& p = result_.persons.back();
    p.*has = true;
    return p;
  }

  void person_name(const std::string& value) {
    open_person(&PersonArgument::has_name).name = value;
  }

  void person_born(const std::string& value) {
    const CalendarDate born = date_value("--born", value);
    open_person(&PersonArgument::has_born).born = born;
  }

  void person_entry(const std::string& value) {
    if (!plain_number(value) || std::stoi(value) < 1 || std::stoi(value) > 34)
      fault(shown("--entry", value), "an entry of NAMES.DAT is a number from 1 to 34");
    if (!result_.persons.empty()) {
      const PersonArgument& last = result_.persons.back();
      if (last.entry == 0 && !(last.has_name && last.has_born)) incomplete(last);
    }
    PersonArgument p;
    p.entry = std::stoi(value);
    result_.persons.push_back(p);
  }

  [[noreturn]] static void incomplete(const PersonArgument& p) {
    if (p.has_name) fault("--name " + p.name, "a --name needs its --born DATE");
    fault("--born", "a --born needs its --name TEXT");
  }

  void finish_persons() {
    for (const PersonArgument& p : result_.persons)
      if (p.entry == 0 && !(p.has_name && p.has_born)) incomplete(p);
    const std::size_t wanted = result_.report == Report::compare ? 2 : 1;
    const std::string name(info(result_.report).name);
    if (result_.persons.size() < wanted)
      fault(name, wanted == 2 ? "compare needs two persons: --name TEXT --born DATE or --entry N, "
                                "twice"
                              : "needs a person: --name TEXT --born DATE, or --entry N");
    if (result_.persons.size() > wanted)
      fault(name, wanted == 2 ? "compare takes two persons, not more" : "takes one person only");
  }

  void finish_rest() {
    const Report r = result_.report;
    if (!seen_days_ && takes_range(r))
      result_.days = r == Report::chart ? kDefaultChartDays : kDefaultCriticalDays;
    const bool printout =
        result_.format == ReportFormat::text || result_.format == ReportFormat::pdf;
    if (!printout && result_.cover)
      fault("--cover", "the cover sheet is in the text and pdf forms only");
    if (!printout && seen_spacing_)
      fault("--spacing", "the line spacing is in the text and pdf forms only");
  }

  std::span<const std::string> args_;
  std::size_t at_ = 0;
  ReportArguments result_;
  bool seen_date_ = false, seen_days_ = false, seen_cover_ = false, seen_spacing_ = false,
       seen_format_ = false;
};

}  // namespace

std::optional<Report> report_named(std::string_view name) {
  for (const ReportInfo& r : kReports)
    if (r.name == name) return r.report;
  return std::nullopt;
}

std::string_view report_name(Report report) {
  return info(report).name;
}

std::string_view report_help(Report report) {
  static const std::array<std::string, 4> texts = [] {
    std::array<std::string, 4> t;
    for (const ReportInfo& r : kReports)
      t[std::size_t(r.report)] =
          std::string(r.help) +
          std::string(r.report == Report::compare ? kPersonsHelp : kPersonHelp) +
          std::string(report_options(r.report)) + std::string(kCommonHelp);
    return t;
  }();
  return texts[std::size_t(report)];
}

ReportArguments read_report_arguments(Report report, std::span<const std::string> args) {
  return ArgumentReader(report, args).read();
}

}  // namespace kv
