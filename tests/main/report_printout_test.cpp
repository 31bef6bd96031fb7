// The report commands against the program itself: the text forms are the
// printouts the screens make for the same requests, and the JSON and
// iCalendar forms hold what the chart shows.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/cycles.h"
#include "main/main_loop.h"
#include "main/main_program.h"
#include "support/program_switching.h"
#include "support/report_run.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"
#include "ui/printout_text.h"

namespace kv {
namespace {

using test::run_report;
using test::ScriptedHost;
using test::TempDir;

// MMDDYYYY, as the date field takes it, to YYYY-MM-DD.
std::string iso(const std::string& typed) {
  // Eight digits are assumed: "12101815" gives 1815 from offset 4, 12 from 0 and 10 from 2, so
  // 1815-12-10.
  return typed.substr(4, 4) + "-" + typed.substr(0, 2) + "-" + typed.substr(2, 2);
}

void write_file(const std::string& path, const std::string& bytes) {
  // The stream is a temporary and closes at the end of the statement, so the bytes are in the file
  // before a script is started to read them.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string& path) {
  std::ostringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

std::vector<std::string> split(const std::string& line) {
  // Starts with one empty part, so the result has one part more than the line has bars: "a||b"
  // gives a, an empty part and b.
  std::vector<std::string> parts(1);
  for (char c : line) {
    if (c == '|')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// What KV45 printed for the keys, from its main menu on, through the program
// switches, until the keys run out.
std::string printed_through_the_screens(const std::string& keys) {
  // The caller must have its temporary directory, with any settings files, in place before this
  // runs, as the screens read them there.
  ScriptedHost host;
  host.keys(keys);
  Console console(host);
  PrintChannel printer(host);
  MainProgram program(console, printer);
  // Running out of keys is a normal end here. The host lives outside the try block, so what was
  // printed up to then can still be collected.
  try {
    test::run_switching(host, [&] { run_steps(program, Step::redraw_main_menu); });
  } catch (const test::ScriptEnded&) {
  }
  std::string all;
  for (const auto& [port, bytes] : host.printed) all += bytes;
  return all;
}

struct DataFiles {
  std::string lines_per_page;  // NUMLINES.DAT, "" for none
  char style = 0;              // TYPESTYL.DAT, 0 for none
  std::string dealer;          // DEALERID.DAT, "" for none
};

void write_files(const TempDir& dir, const DataFiles& f) {
  // A file whose field is not set is left out, not written empty, so that the program also runs
  // without it.
  if (!f.lines_per_page.empty()) dir.write("NUMLINES.DAT", f.lines_per_page);
  if (f.style) dir.write("TYPESTYL.DAT", std::string(1, f.style));
  if (!f.dealer.empty()) dir.write("DEALERID.DAT", f.dealer);
}

std::string dealer_record(const std::vector<std::string>& lines) {
  // An @ and then lines of 80 bytes, padded or cut to fit: four lines make 321 bytes.
  std::string r = "@";
  for (std::string line : lines) {
    line.resize(80, ' ');
    r += line;
  }
  return r;
}

// The printout's text, page by page: the form feed that ends a page stays.
std::string text_with_form_feeds(const std::string& printed) {
  // Pages are converted one by one and the form feed is put back by hand: two pages A and B give
  // the text of A, a form feed and the text of B. What follows the last form feed is converted
  // too, even if it is empty.
  std::string text;
  std::size_t start = 0;
  for (std::size_t ff; (ff = printed.find('\f', start)) != std::string::npos; start = ff + 1)
    text += printout_text(printed.substr(start, ff - start)) + '\f';
  return text + printout_text(printed.substr(start));
}

TEST(ReportPrintouts, ChartTextIsThePrintedChartsText) {
  struct Case {
    std::string name, born, from;  // dates as typed, MMDDYYYY
    int days;
    bool cover;
    char spacing;  // the dialog's key: Enter, D or L
    DataFiles files;
  };
  // 400 days from 1 February 1996 run to 6 March 1997, so Bob's birthday on 29 February meets one
  // February that has the day and one that has not.
  const Case cases[] = {
      // Birthday and New Year on the first day; no NUMLINES.DAT: one page.
      {"Ada", "01011990", "01011995", 1, false, '\r', {}},
      {"Ada Lovelace", "12101815", "10011995", 45, false, '\r', {"66", '4', ""}},  // Friday 13th
      {"Bob", "02291960", "02011996", 400, false, 'D', {"66", '6', ""}},           // page breaks
      {"Zed",
       "07041776",
       "06091995",
       90,
       true,
       'L',
       {"60", '7', dealer_record({"PREPARED BY", "ANY SHOP", "", ""})}},
      {"A name long enough to push the date prepared on",
       "01241964",
       "06091995",
       130,
       true,
       '\r',
       {"20", '9', ""}},
  };
  // A stand-in for the PDF printer that hands back what it is given.
  TempDir programs;
  programs.write("kv45-pdfprint", "#!/bin/sh\ncat\n");
  ::chmod((programs.path() + "/kv45-pdfprint").c_str(), 0755);
  for (const Case& c : cases) {
    TempDir dir;
    write_files(dir, c.files);
    // Dates fill their field with eight digits and need no Enter; name and day count do. The first
    // case types b, 01011995, Ada, Enter, 01011990, 1, Enter, n, p, Enter and a blank. An n to the
    // cover sheet is followed by one more key, p, which y does without.
    const std::string keys = "b" + c.from + c.name + "\r" + c.born + std::to_string(c.days) + "\r" +
                             (c.cover ? "y" : "np") + std::string(1, c.spacing) + " ";
    const std::string printed = printed_through_the_screens(keys);
    // Two empty printouts would compare as equal, so an empty one stops the test here.
    ASSERT_FALSE(printed.empty()) << c.name;

    std::vector<std::string> args = {"chart",     "--name",    c.name,
                                     "--born",    iso(c.born), "--from",
                                     iso(c.from), "--days",    std::to_string(c.days)};
    if (c.cover) args.push_back("--cover");
    if (c.spacing == 'D') args.insert(args.end(), {"--spacing", "double"});
    if (c.spacing == 'L') args.insert(args.end(), {"--spacing", "lines"});
    // The case's directory is still in place, so the command finds the same settings files as the
    // screens did.
    const test::ReportRun text = run_report(args);
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, text_with_form_feeds(printed)) << c.name;
    EXPECT_EQ(text.out.find('\x1b'), std::string::npos);

    // The same request with its printer codes kept: here printed is compared unconverted, while
    // the text form above must not hold an ESC.
    args.insert(args.end(), {"--format", "pdf"});
    const test::ReportRun pdf = run_report(args, test::report_environment(programs.path()));
    EXPECT_EQ(pdf.out, printed) << c.name << ": the PDF printer is given the printout itself";
  }
}

TEST(ReportPrintouts, ForecastAndComparisonTextsAreTheirPrintouts) {
  struct Person {
    std::string name, born;
  };
  // 9 June 1995: the first at the top of all three cycles, the second at the
  // bottom; the third born that day.
  const Person persons[] = {{"Ada", "01241964"}, {"Bob", "05011987"}, {"Cy", "06091995"}};
  // A day in mid-year, the last day of a year and a leap day; on the first of them Cy has lived 0
  // days.
  const std::string dates[] = {"06091995", "12311995", "02291996"};
  for (const std::string& date : dates) {
    for (const Person& p : persons) {
      TempDir dir;
      const std::string printed =
          printed_through_the_screens("f" + date + p.name + "\r" + p.born + "p x");
      const test::ReportRun text =
          run_report({"forecast", "--name", p.name, "--born", iso(p.born), "--date", iso(date)});
      EXPECT_EQ(text.status, 0) << text.err;
      EXPECT_EQ(text.out, text_with_form_feeds(printed)) << p.name << " " << date;
    }
    const Person& a = persons[0];
    // The first person is compared with each of the three, herself included, which gives a pair at
    // equal positions.
    for (const Person& b : persons) {
      TempDir dir;
      const std::string printed = printed_through_the_screens("c" + date + a.name + "\r" + a.born +
                                                              b.name + "\r" + b.born + "p x");
      const test::ReportRun text =
          run_report({"compare", "--name", a.name, "--born", iso(a.born), "--name", b.name,
                      "--born", iso(b.born), "--date", iso(date)});
      EXPECT_EQ(text.status, 0) << text.err;
      EXPECT_EQ(text.out, text_with_form_feeds(printed))
          << a.name << " & " << b.name << " " << date;
    }
  }
}

// Debian's python3, whose modules its packages install; else the one on PATH.
std::string python() {
  return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

// python3 with the script; false (and the reason) when it cannot run.
bool run_python(const std::string& script, const std::string& dir, std::string& out) {
  // Standard error joins standard output in out.txt, so the traceback of a failed assertion is
  // returned in out. The paths go to the shell without quotes and must hold no blanks. The status
  // is zero only if python ran and the script raised nothing.
  const std::string path = dir + "/check.py";
  write_file(path, script);
  const std::string command = python() + " " + path + " > " + dir + "/out.txt 2>&1";
  const int status = std::system(command.c_str());
  out = read_file(dir + "/out.txt");
  return status == 0;
}

bool python_has(const std::string& module) {
  // The import's exit status is the answer, and the module name goes into a shell command as it
  // is. For json, which belongs to python's own library, it tells whether python3 itself runs.
  return std::system((python() + " -c 'import " + module + "' > /dev/null 2>&1").c_str()) == 0;
}

// The positions of every day of the cycles, as the chart scale has them.
constexpr const char* kJsonCheck = R"PY(
import json, sys, datetime
P = [50,54,59,63,66,68,68,67,65,61,57,52,48,43,39,35,33,32,32,34,37,41,46]
E = [50,54,58,62,66,68,69,70,69,68,66,62,58,54,50,46,42,38,34,32,31,30,31,32,34,38,42,46]
I = [50,54,57,61,64,67,69,70,71,71,70,68,66,63,59,56,52,48,44,41,37,34,32,30,29,29,30,31,33,36,39,43,46]
WEEKDAYS = ["MONDAY","TUESDAY","WEDNESDAY","THURSDAY","FRIDAY","SATURDAY","SUNDAY"]
INT, STR, LIST, OBJ = int, str, list, dict
PERSON = {"name": STR, "born": STR, "born_weekday": STR}
DAY = {"date": STR, "weekday": STR, "days_lived": INT, "physical": INT, "emotional": INT,
       "intellectual": INT, "marks": LIST, "special": [{"line": STR, "text": STR}]}
HEAD = {"format": STR, "version": INT, "report": STR}
SCHEMAS = {
  "chart": dict(HEAD, person=PERSON, **{"from": STR}, days=INT, chart=[DAY]),
  "critical-days": dict(HEAD, person=PERSON, **{"from": STR}, days=INT, critical_days=[DAY]),
  "forecast": dict(HEAD, person=PERSON, date=STR, day=DAY, code=STR, reading=[STR]),
  "comparison": dict(HEAD, date=STR, persons=[{"name": STR, "born": STR, "days_lived": INT,
                     "physical": INT, "emotional": INT, "intellectual": INT}],
                     compatibility={"physical": INT, "emotional": INT, "intellectual": INT,
                                    "overall": INT}),
}

def check(value, schema, where):
    if isinstance(schema, dict):
        assert isinstance(value, dict), where
        assert set(value) == set(schema), (where, sorted(value), sorted(schema))
        for k, s in schema.items():
            check(value[k], s, where + "." + k)
    elif isinstance(schema, list):
        assert isinstance(value, list), where
        for n, item in enumerate(value):
            check(item, schema[0], "%s[%d]" % (where, n))
    else:
        assert type(value) is schema, (where, value)

def marks(d):
    m = []
    if d["emotional"] == 50: m.append("E*")
    if d["physical"] == 50: m.append("P+")
    if d["intellectual"] == 50: m.append("I+")
    if d["physical"] == 52: m.append("P-")
    if d["intellectual"] == 52: m.append("I-")
    return m

# The chart counts on from the days between the birth and its first day, a
# first day before the birth counting as many days as after it.
def check_day(d, born, first):
    date = datetime.date.fromisoformat(d["date"])
    assert d["weekday"] == WEEKDAYS[date.weekday()], d
    assert d["days_lived"] == abs((first - born).days) + (date - first).days, d
    n = d["days_lived"]
    assert (d["physical"], d["emotional"], d["intellectual"]) == (P[n % 23], E[n % 28], I[n % 33]), d
    assert d["marks"] == marks(d), d
    special = []
    if (date.month, date.day) == (1, 1): special.append("new-year")
    if date.weekday() == 4 and date.day == 13: special.append("friday-13th")
    if (date.month, date.day) == (born.month, born.day): special.append("birthday")
    assert [s["line"] for s in d["special"]] == special, d

for path in sys.argv[1:] or FILES:
    doc = json.load(open(path, encoding="utf-8"))
    assert doc["format"] == "kestravia-report" and doc["version"] == 2, path
    check(doc, SCHEMAS[doc["report"]], path)
    if "person" in doc:
        born = datetime.date.fromisoformat(doc["person"]["born"])
        days = doc.get("chart", doc.get("critical_days", [doc.get("day")]))
        first = datetime.date.fromisoformat(doc.get("from", doc.get("date")))
        for d in days: check_day(d, born, first)
        if doc["report"] == "chart":
            assert [d["date"] for d in days] == [
                (first + datetime.timedelta(k)).isoformat() for k in range(doc["days"])], path
        if doc["report"] == "critical-days":
            assert all(d["marks"] for d in days), path
print("ok")
)PY";

// The script recomputes the positions from its own tables of 23, 28 and 33 values, indexed by days
// lived modulo the table's length. Day 11 gives 52 in the first, so P-; day 14 gives 50 in the
// second, so E*; day 16 gives 52 in the third, so I-. Field names are compared as sets, so an
// extra or a missing field fails as well as a wrong type.
TEST(ReportPrintouts, JsonFollowsItsSchemaWithTheChartsPositions) {
  if (!python_has("json")) GTEST_SKIP() << "python3 is not installed";
  TempDir dir;
  // The first run has quotes and a backslash in the name, which JSON must escape. The second
  // starts eight days before the birth: its days lived begin at 8 and count upwards, 9, 10 and so
  // on, as the script's abs() expects. The forecast is used again below as runs[3], so its place
  // in the list counts.
  const std::vector<std::vector<std::string>> runs = {
      {"chart", "--name", "Ada \"the\" \\ one", "--born", "1815-12-10", "--from", "1995-06-09",
       "--days", "2000", "--format", "json"},
      {"chart", "--name", "Cy", "--born", "1995-06-09", "--from", "1995-06-01", "--days", "20",
       "--format", "json"},
      {"critical-days", "--name", "Ada", "--born", "1964-01-24", "--from", "1995-01-01", "--days",
       "365", "--format", "json"},
      {"forecast", "--name", "Ada", "--born", "1964-01-24", "--date", "1995-06-09", "--format",
       "json"},
      {"compare", "--name", "Ada", "--born", "1964-01-24", "--name", "Bob", "--born", "1987-05-01",
       "--date", "1995-06-09", "--format", "json"},
  };
  // Becomes the script's first line, a python list of file names. The script is run without
  // arguments and so falls back on it; python allows the comma after the last name.
  std::string files = "FILES = [";
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const test::ReportRun r = run_report(runs[k]);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string name = dir.path() + "/" + std::to_string(k) + ".json";
    write_file(name, r.out);
    files += "'" + name + "',";
  }
  std::string out;
  EXPECT_TRUE(run_python(files + "]\n" + kJsonCheck, dir.path(), out)) << out;
  // A forecast's code and reading: the triple high day.
  const test::ReportRun forecast = run_report(runs[3]);
  // From 24 January 1964 to 9 June 1995 are 11459 days. Modulo 23, 28 and 33 that is 5, 7 and 8,
  // where the script's tables hold their highest values, 68, 70 and 71.
  EXPECT_NE(forecast.out.find("\"code\": \"THJ\""), std::string::npos);
  EXPECT_NE(forecast.out.find("\"TODAY IS A TRIPLE HIGH JACKPOT DAY. YOUR PHYSICAL, EMOTIONAL"),
            std::string::npos);
}

// Prints one line an event, in file order: UID, start, end, summary.
constexpr const char* kIcsRead = R"PY(
import sys, icalendar
for path in FILES:
    cal = icalendar.Calendar.from_ical(open(path, "rb").read())
    assert str(cal["VERSION"]) == "2.0" and "PRODID" in cal, path
    for e in cal.walk("VEVENT"):
        print("|".join([str(e["UID"]), e["DTSTART"].dt.isoformat(), e["DTEND"].dt.isoformat(),
                        str(e["SUMMARY"]), str(e["DTSTAMP"].dt.isoformat())]))
)PY";

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Text after the last newline is dropped. A CR before a newline stays in the line, and the
  // calendar test relies on that.
  for (std::size_t at; (at = s.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(s.substr(from, at - from));
  return lines;
}

TEST(ReportPrintouts, CriticalDaysCalendarReadsBackWithStableUids) {
  if (!python_has("icalendar"))
    GTEST_SKIP() << "python3 with its icalendar module (Debian: python3-icalendar) is missing";
  TempDir dir;
  // A name that needs escaping and, with the legend's words, folding.
  const std::string name = "Zoë Smith, née Jones; of Bath\\Wells";
  const std::vector<std::string> args = {
      "critical-days", "--name", name, "--born",   "1995-06-07", "--from",
      "1995-06-07",    "--days", "40", "--format", "ics"};
  const test::ReportRun r = run_report(args);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : lines_of(r.out)) {
    EXPECT_EQ(line.back(), '\r') << line;
    // size() counts bytes, as the limit does: the two accented letters in the name take two bytes
    // each in UTF-8.
    EXPECT_LE(line.size(), 76u) << line;  // 75 octets and the CR
  }
  // The same person and days, but the calendar is made at another time: the time stamp must follow
  // the clock and the UIDs must not.
  const test::ReportRun again = run_report(args, {{1, 2, 2030}, "20300102T030405Z", ""});
  std::vector<std::string> other = args;
  // Index 2 is the value of --name. Birth date and days stay the same, so a different UID can come
  // only from the name.
  other[2] = "Zoe";
  const test::ReportRun other_person = run_report(other);
  write_file(dir.path() + "/a.ics", r.out);
  write_file(dir.path() + "/b.ics", again.out);
  write_file(dir.path() + "/c.ics", other_person.out);
  std::string out;
  // The three files are read in this order, so their events follow one another in out. Standard
  // error lands there too, so a warning would upset the count below.
  ASSERT_TRUE(run_python("FILES = ['" + dir.path() + "/a.ics','" + dir.path() + "/b.ics','" +
                             dir.path() + "/c.ics']\n" + kIcsRead,
                         dir.path(), out))
      << out;
  const std::vector<std::string> events = lines_of(out);
  // Born on the first day: E* P+ I+ on day 0; P- day 11; E* day 14; I- day 16;
  // P+ day 23; E* day 28; I+ day 33; P- day 34; all within 40 days.
  struct Event {
    std::string start, end, summary;
  };
  // The end is the day after the start because DTEND is exclusive for whole-day events. Events on
  // the same day are expected in the order E*, P+, I+.
  const std::vector<Event> expected = {
      {"1995-06-07", "1995-06-08", "E* ASCENDING or DESCENDING `E' CYCLE"},
      {"1995-06-07", "1995-06-08", "P+ ASCENDING `P' CYCLE"},
      {"1995-06-07", "1995-06-08", "I+ ASCENDING `I' CYCLE"},
      {"1995-06-18", "1995-06-19", "P- DESCENDING `P' CYCLE"},
      {"1995-06-21", "1995-06-22", "E* ASCENDING or DESCENDING `E' CYCLE"},
      {"1995-06-23", "1995-06-24", "I- DESCENDING `I' CYCLE"},
      {"1995-06-30", "1995-07-01", "P+ ASCENDING `P' CYCLE"},
      {"1995-07-05", "1995-07-06", "E* ASCENDING or DESCENDING `E' CYCLE"},
      {"1995-07-10", "1995-07-11", "I+ ASCENDING `I' CYCLE"},
      {"1995-07-11", "1995-07-12", "P- DESCENDING `P' CYCLE"},
  };
  ASSERT_EQ(events.size(), 3 * expected.size()) << out;
  std::set<std::string> uids;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const std::vector<std::string> first = split(events[k]);
    const std::vector<std::string> second = split(events[k + expected.size()]);
    const std::vector<std::string> third = split(events[k + 2 * expected.size()]);
    ASSERT_EQ(first.size(), 5u) << events[k];
    EXPECT_EQ(first[1], expected[k].start);
    EXPECT_EQ(first[2], expected[k].end);
    EXPECT_EQ(first[3], name + ": " + expected[k].summary);
    EXPECT_EQ(first[4], "1995-06-07T12:00:00+00:00");
    EXPECT_EQ(second[0], first[0]) << "the same person, day and mark keep their UID";
    EXPECT_EQ(second[4], "2030-01-02T03:04:05+00:00");
    EXPECT_NE(third[0], first[0]) << "another person has other UIDs";
    uids.insert(first[0]);
  }
  // A set drops duplicates, so ten entries mean ten different UIDs, also among the three events on
  // 7 June.
  EXPECT_EQ(uids.size(), expected.size());
}

}  // namespace
}  // namespace kv
