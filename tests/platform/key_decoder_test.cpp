/*
 * Checks that terminal bytes turn into the right keys and mouse events by feeding them to a
 * KeyDecoder and comparing its output, written as short text, with expected lists. Most of the
 * checking is a table run through decode(), which feeds the chunks, moves the clock far ahead and
 * drains the queue, so the result depends on the bytes alone and not on how they were cut. The
 * later tests mostly drive a decoder by hand, because there the outcome turns on the times given
 * to feed() and advance(). A decoder keeps half-read sequences between calls, so each check starts
 * with a new one.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace kv {
namespace {

// Inputs written as text: "ext:72", "key:a", "key:#13", "down:1", "up:1".
std::string describe(const Input& in) {
  // The number is the button as the mouse rows of the table expect it: 1 left, 2 right, 4 middle.
  if (in.kind == InputKind::mouse_down) return "down:" + std::to_string(in.buttons);
  if (in.kind == InputKind::mouse_up) return "up:" + std::to_string(in.buttons);
  // An extended key is a zero byte and then its code. The cast keeps codes above 127 positive: F11
  // reads "ext:133", where a signed char would give -123.
  if (in.key.size() == 2 && in.key[0] == '\0') return "ext:" + std::to_string(uint8_t(in.key[1]));
  if (in.key.size() == 1) {
    const uint8_t c = uint8_t(in.key[0]);
    // Only 33 to 126 show as themselves. A space becomes "key:#32" and the code page 437 byte for
    // e acute "key:#130", so blanks and control codes stay readable in a failure.
    return c > 32 && c < 127 ? "key:" + in.key : "key:#" + std::to_string(c);
  }
  // Any other length, the empty key included, ends here. No expected list holds a "bad:" entry, so
  // such a key fails its comparison.
  return "bad:" + in.key;
}

std::vector<std::string> drain(KeyDecoder& d) {
  std::vector<std::string> out;
  while (d.ready()) out.push_back(describe(d.next()));
  return out;
}

// Feeds the chunks at one instant, then lets all deadlines pass; characters
// refused come last, as "refused:n".
std::vector<std::string> decode(const std::vector<std::string>& chunks,
                                const InputCharset& charset = InputCharset::utf8()) {
  KeyDecoder d(charset);
  // One time for all chunks means no wait can run out between them, so a cut must not change the
  // result.
  for (const std::string& c : chunks) d.feed(c, 1000);
  // Settles what is still waiting: a lone ESC becomes its key, ESC O becomes Alt with O, and an
  // unfinished "ESC [1;5" is dropped.
  d.advance(10'000'000);
  std::vector<std::string> out = drain(d);
  // Nothing is added for a count of zero, so a case that lists no "refused:n" also asserts that
  // nothing was refused.
  if (const int n = d.take_refused()) out.push_back("refused:" + std::to_string(n));
  return out;
}

using Keys = std::vector<std::string>;

// Each key typed with Alt: ESC before every character.
std::string each_after_esc(std::string_view keys) {
  std::string bytes;
  // The std::string is needed: a bare literal plus a char would move the pointer instead of
  // joining text. "19" gives ESC 1 ESC 9.
  for (char k : keys) bytes += std::string("\x1b") + k;
  return bytes;
}

struct Case {
  const char* name;
  // Holds its length, so a case can contain a zero byte, as "nul dropped" does by giving the count
  // 2.
  std::string bytes;
  // An empty list means the bytes vanish without a key and without being counted as refused.
  Keys keys;
};

// Many rows end in a plain "a" after bytes that must be dropped: losing it means the decoder
// swallowed too much, extra keys that it stopped too early. The "a" stands in a literal of its own
// where a hex escape comes before it, since "\xffa" would be read as one escape. In the x10 mouse
// rows the button byte is 32 plus the code: a space is 0, left pressed; "#" is 35, so 3, a
// release; "`" is 96, so 64, the wheel.
const Case kCases[] = {
    // Plain keys.
    {"letter", "a", {"key:a"}},
    {"enter", "\r", {"key:#13"}},
    {"line feed is enter", "\n", {"key:#13"}},
    {"cr lf is one enter", "\r\n", {"key:#13"}},
    {"two enters", "\r\r", {"key:#13", "key:#13"}},
    {"tab", "\t", {"key:#9"}},
    {"backspace as DEL", "\x7f", {"key:#8"}},
    {"backspace as BS", "\x08", {"key:#8"}},
    {"control key", "\x01", {"key:#1"}},
    {"nul dropped", std::string("\0x", 2), {"key:x"}},
    // UTF-8 text.
    {"utf8 e acute", "\xc3\xa9", {"key:#130"}},
    {"utf8 full block", "\xe2\x96\x88", {"key:#219"}},
    {"utf8 smiley glyph", "\xe2\x98\xba", {"key:#1"}},
    {"utf8 no cp437 form",
     "\xe2\x82\xac"
     "a",
     {"key:a", "refused:1"}},
    {"utf8 emoji refused",
     "\xf0\x9f\x98\x80"
     "b",
     {"key:b", "refused:1"}},
    {"xterm alt x as o slash", "\xc3\xb8", {"refused:1"}},
    {"alt with utf8 dropped", "\x1b\xc3\xa9", {}},
    {"invalid lead byte",
     "\xff"
     "a",
     {"key:a"}},
    {"stray continuation",
     "\x80"
     "a",
     {"key:a"}},
    {"truncated then ascii", "\xc3(", {"key:("}},
    {"overlong",
     "\xc0\xaf"
     "a",
     {"key:a"}},
    {"overlong three bytes",
     "\xe0\x80\xaf"
     "a",
     {"key:a"}},
    {"surrogate",
     "\xed\xa0\x80"
     "a",
     {"key:a"}},
    // xterm.
    {"xterm up", "\x1b[A", {"ext:72"}},
    {"xterm down", "\x1b[B", {"ext:80"}},
    {"xterm right", "\x1b[C", {"ext:77"}},
    {"xterm left", "\x1b[D", {"ext:75"}},
    {"xterm app up", "\x1bOA", {"ext:72"}},
    {"xterm home", "\x1b[H", {"ext:71"}},
    {"xterm end", "\x1b[F", {"ext:79"}},
    {"xterm app home", "\x1bOH", {"ext:71"}},
    {"xterm app end", "\x1bOF", {"ext:79"}},
    {"xterm f1", "\x1bOP", {"ext:59"}},
    {"xterm f4", "\x1bOS", {"ext:62"}},
    {"xterm f5", "\x1b[15~", {"ext:63"}},
    {"xterm f6", "\x1b[17~", {"ext:64"}},
    {"xterm f9", "\x1b[20~", {"ext:67"}},
    {"xterm f10", "\x1b[21~", {"ext:68"}},
    {"xterm f11", "\x1b[23~", {"ext:133"}},
    {"xterm f12", "\x1b[24~", {"ext:134"}},
    {"xterm insert", "\x1b[2~", {"ext:82"}},
    {"xterm delete", "\x1b[3~", {"ext:83"}},
    {"xterm page up", "\x1b[5~", {"ext:73"}},
    {"xterm page down", "\x1b[6~", {"ext:81"}},
    {"xterm ctrl up", "\x1b[1;5A", {"ext:141"}},
    {"xterm shift left", "\x1b[1;2D", {"ext:75"}},
    {"xterm alt right", "\x1b[1;3C", {"ext:157"}},
    {"xterm shift f1", "\x1b[1;2P", {"ext:84"}},
    {"xterm ctrl f5", "\x1b[15;5~", {"ext:98"}},
    {"xterm alt f10", "\x1b[21;3~", {"ext:113"}},
    {"xterm ctrl delete", "\x1b[3;5~", {"ext:147"}},
    {"back tab", "\x1b[Z", {"ext:15"}},
    {"keypad enter", "\x1bOM", {"key:#13"}},
    {"keypad digit", "\x1bOr", {"key:2"}},
    // Linux console.
    {"linux f1", "\x1b[[A", {"ext:59"}},
    {"linux f5", "\x1b[[E", {"ext:63"}},
    {"linux home", "\x1b[1~", {"ext:71"}},
    {"linux end", "\x1b[4~", {"ext:79"}},
    {"linux unknown bracket key", "\x1b[[Zq", {"key:q"}},
    // rxvt.
    {"rxvt f1", "\x1b[11~", {"ext:59"}},
    {"rxvt f4", "\x1b[14~", {"ext:62"}},
    {"rxvt home", "\x1b[7~", {"ext:71"}},
    {"rxvt end", "\x1b[8~", {"ext:79"}},
    {"rxvt shift up", "\x1b[a", {"ext:72"}},
    {"rxvt ctrl left", "\x1bOd", {"ext:115"}},
    {"rxvt shift insert", "\x1b[2$", {"ext:82"}},
    {"rxvt ctrl page up", "\x1b[5^", {"ext:132"}},
    {"rxvt shift f3", "\x1b[25~", {"ext:86"}},
    {"rxvt shift f10", "\x1b[34~", {"ext:93"}},
    // Sequences in a row, and a key between them.
    {"two arrows", "\x1b[A\x1b[B", {"ext:72", "ext:80"}},
    {"key after sequence", "\x1b[3~x", {"ext:83", "key:x"}},
    // ESC.
    {"lone esc", "\x1b", {"key:#27"}},
    {"two escs", "\x1b\x1b", {"key:#27", "key:#27"}},
    {"alt arrow as esc prefix",
     "\x1b\x1b[A"
     "a",
     {"key:a"}},
    {"alt linux f1 as esc prefix",
     "\x1b\x1b[[A"
     "a",
     {"key:a"}},
    {"alt ss3 arrow",
     "\x1b\x1bOA"
     "a",
     {"key:a"}},
    {"esc then alt letter",
     "\x1b\x1bx"
     "a",
     {"key:#27", "ext:45", "key:a"}},
    // Alt with a letter or a digit: ESC, then the key.
    {"alt letter",
     "\x1bx"
     "a",
     {"ext:45", "key:a"}},
    {"alt letters of each row",
     each_after_esc("qpalzm"),
     {"ext:16", "ext:25", "ext:30", "ext:38", "ext:44", "ext:50"}},
    {"alt upper case letter", each_after_esc("QF"), {"ext:16", "ext:33"}},
    {"alt digits", each_after_esc("190"), {"ext:120", "ext:128", "ext:129"}},
    // ESC O, ESC P and ESC X begin sequences; left alone they are Alt with the letter.
    {"alt shift o", "\x1bO", {"ext:24"}},
    {"alt shift p", "\x1bP", {"ext:25"}},
    {"alt shift x", "\x1bX", {"ext:45"}},
    // Mouse.
    {"sgr left press", "\x1b[<0;10;5M", {"down:1"}},
    {"sgr left release", "\x1b[<0;10;5m", {"up:1"}},
    {"sgr middle", "\x1b[<1;200;100M", {"down:4"}},
    {"sgr right", "\x1b[<2;1;1M", {"down:2"}},
    {"sgr with ctrl", "\x1b[<16;3;3M", {"down:1"}},
    {"sgr wheel dropped",
     "\x1b[<64;1;1M\x1b[<65;1;1M"
     "a",
     {"key:a"}},
    {"sgr motion dropped",
     "\x1b[<32;1;1M"
     "a",
     {"key:a"}},
    {"x10 press and release", "\x1b[M !!\x1b[M#!!", {"down:1", "up:1"}},
    {"x10 wheel dropped", "\x1b[M`!!a", {"key:a"}},
    // Unknown and broken sequences are dropped whole.
    {"bracketed paste marks", "\x1b[200~hi\x1b[201~", {"key:h", "key:i"}},
    {"device attributes reply",
     "\x1b[?1;2c"
     "a",
     {"key:a"}},
    {"modify other keys",
     "\x1b[27;5;13~"
     "a",
     {"key:a"}},
    {"unknown tilde code",
     "\x1b[99~"
     "a",
     {"key:a"}},
    {"focus in",
     "\x1b[I"
     "a",
     {"key:a"}},
    {"keypad five",
     "\x1b[E\x1b[G\x1bOE"
     "a",
     {"key:a"}},
    {"intermediate byte",
     "\x1b[1 q"
     "a",
     {"key:a"}},
    {"alt utf8",
     "\x1b\xc3\xa9"
     "a",
     {"key:a"}},
    {"alt enter",
     "\x1b\r"
     "a",
     {"key:a"}},
    {"osc with bel",
     "\x1b]0;title\x07"
     "a",
     {"key:a"}},
    {"osc with st",
     "\x1b]11;rgb:0000/0000/0000\x1b\\"
     "a",
     {"key:a"}},
    {"dcs reply",
     "\x1bP1$r0m\x1b\\"
     "a",
     {"key:a"}},
    {"apc pm sos",
     "\x1b_x\x1b\\\x1b^y\x07\x1bXz\x1b\\"
     "a",
     {"key:a"}},
    {"charset designation",
     "\x1b(B\x1b)0"
     "a",
     {"key:a"}},
    {"two byte prefixes",
     "\x1b#8\x1b F"
     "a",
     {"key:a"}},
    {"dollar inside private csi",
     "\x1b[?1;2$y"
     "a",
     {"key:a"}},
    // st's Insert, sent as the controls for insert mode and inserting a line.
    {"st insert", "\x1b[4h", {"ext:82"}},
    {"st shift insert", "\x1b[4l", {"ext:82"}},
    {"st ctrl insert", "\x1b[L", {"ext:146"}},
    {"other modes are no keys", "\x1b[3h\x1b[4;1h\x1b[2L", {}},
    // A cursor position report is no key; for row 1 it is F3 with a modifier.
    {"position report", "\x1b[2;3R\x1b[25;80R", {}},
    {"row one is shift f3", "\x1b[1;2R", {"ext:86"}},
    {"broken by esc", "\x1b[12\x1b[A", {"ext:72"}},
    {"broken by enter", "\x1b[1;5\r", {"key:#13"}},
    {"broken by utf8", "\x1b[1\xc3\xa9", {"key:#130"}},
    {"unfinished csi", "\x1b[1;5", {}},
    {"unfinished ss3", "\x1bO1;", {}},
    {"overlong parameters", "\x1b[" + std::string(100, '1') + "~a", {"key:a"}},
    {"sgr mouse malformed",
     "\x1b[<0;1M\x1b[<0;1;1;1M\x1b[<0:1;1;1M"
     "b",
     {"key:b"}},
};

// GoogleTest finds this through the type's namespace and prints the name; otherwise it would dump
// the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class KeyDecoderCases : public testing::TestWithParam<Case> {};

TEST_P(KeyDecoderCases, DecodesWholeAndSplitAnywhere) {
  const Case& c = GetParam();
  EXPECT_EQ(decode({c.bytes}), c.keys) << "whole";
  // Both pieces are non-empty: "ESC [A" is cut after ESC and after "[". A one-byte case has no cut
  // and skips the loop.
  for (std::size_t cut = 1; cut < c.bytes.size(); ++cut)
    EXPECT_EQ(decode({c.bytes.substr(0, cut), c.bytes.substr(cut)}), c.keys) << "cut at " << cut;
  std::vector<std::string> bytes;
  for (char b : c.bytes) bytes.emplace_back(1, b);
  EXPECT_EQ(decode(bytes), c.keys) << "byte by byte";
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyDecoderCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // GoogleTest takes only letters, digits and underscores here and wants
                           // each name once, so two case names must differ in more than
                           // punctuation.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(uint8_t(ch))) ch = '_';
                           return n;
                         });

// Text in a single-byte character set: each byte the character it is there,
// as code page 437 has it, or refused.
TEST(KeyDecoder, SingleByteCharacterSets) {
  std::array<uint32_t, 128> latin1{};
  // Entry i is the character of byte 0x80 + i, in Latin-1 the same number: byte 0xEB is entry 107
  // and holds 0xEB, which comes out as 137 in code page 437.
  for (std::size_t i = 0; i < latin1.size(); ++i) latin1[i] = uint32_t(0x80 + i);
  const InputCharset iso8859_1 = InputCharset::single_byte(latin1);
  const InputCharset seven_bits = InputCharset::single_byte({});
  struct Case {
    const char* name;
    // A reference to one of the sets above, which must outlive the cases.
    const InputCharset& charset;
    std::string bytes;
    Keys keys;
  };
  // In "latin1 no cp437 form" the bytes C3 80 count as two refused characters, where UTF-8 would
  // read them as one; with F8 that makes three.
  const Case cases[] = {
      {"latin1 letters",
       iso8859_1,
       "Zo\xeb M\xfcl",
       {"key:Z", "key:o", "key:#137", "key:#32", "key:M", "key:#129", "key:l"}},
      {"latin1 no cp437 form",
       iso8859_1,
       "\xf8\xc3\x80"
       "a",
       {"key:a", "refused:3"}},
      {"latin1 capitals", iso8859_1, "\xc4\xc9", {"key:#142", "key:#144"}},
      {"alt with a letter dropped", iso8859_1, "\x1b\xeb", {}},
      {"latin1 keys as before", iso8859_1, "\x1b[A\x1bx", {"ext:72", "ext:45"}},
      {"seven bits",
       seven_bits,
       "\xe9\xf8"
       "a",
       {"key:a", "refused:2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode({c.bytes}, c.charset), c.keys) << c.name;
    std::vector<std::string> bytes;
    for (char b : c.bytes) bytes.emplace_back(1, b);
    EXPECT_EQ(decode(bytes, c.charset), c.keys) << c.name << " byte by byte";
  }
}

TEST(KeyDecoder, LoneEscWaitsForItsDeadline) {
  KeyDecoder d;
  // A start other than zero shows that the deadline is counted from the time of the bytes.
  d.feed("\x1b", 5'000);
  EXPECT_FALSE(d.ready());
  ASSERT_TRUE(d.deadline());
  EXPECT_EQ(*d.deadline(), 5'000 + KeyDecoder::kEscWaitUs);
  // One tick early nothing may come out; at the deadline itself the ESC is released.
  d.advance(5'000 + KeyDecoder::kEscWaitUs - 1);
  EXPECT_FALSE(d.ready());
  d.advance(5'000 + KeyDecoder::kEscWaitUs);
  EXPECT_EQ(drain(d), Keys{"key:#27"});
  EXPECT_FALSE(d.deadline());
}

// No advance() is called: the last byte alone completes the key. kEscWaitUs has to stay above
// 10'000, or the ESC would be released before "[" arrives.
TEST(KeyDecoder, SequenceArrivingInPiecesBeforeTheDeadline) {
  KeyDecoder d;
  d.feed("\x1b", 0);
  d.feed("[", 10'000);
  d.feed("A", 20'000);
  EXPECT_EQ(drain(d), Keys{"ext:72"});
}

TEST(KeyDecoder, KeysTypedAfterEscAreKeysOfTheirOwn) {
  KeyDecoder d;
  d.feed("\x1b", 0);
  // feed() itself has to settle the expired ESC before it reads the new bytes, or the three would
  // join into the up arrow.
  d.feed("[A", KeyDecoder::kEscWaitUs + 1);  // typed by hand, not sent by the terminal
  EXPECT_EQ(drain(d), (Keys{"key:#27", "key:[", "key:A"}));
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedAtItsDeadline) {
  KeyDecoder d;
  d.feed("\x1b[1;", 0);
  ASSERT_TRUE(d.deadline());
  // Unlike a lone ESC, a sequence already begun leaves no key behind when its time runs out.
  d.advance(*d.deadline());
  EXPECT_FALSE(d.ready());
  EXPECT_FALSE(d.deadline());
  d.feed("5A", *d.deadline() + 1);
  EXPECT_EQ(drain(d), (Keys{"key:5", "key:A"}));
}

TEST(KeyDecoder, NoDeadlineWhileNothingWaits) {
  KeyDecoder d;
  d.feed("abc\x1b[A", 0);
  EXPECT_FALSE(d.deadline());
  // a, b, c and the up arrow, decoded by feed() without any advance().
  EXPECT_EQ(d.queued(), 4u);
}

// Gives 14 inputs from 35 bytes: nine characters of text, one enter for CR LF, the up arrow, a
// press, a release and a tab. It starts and ends with plain keys, so copies in a row do not run
// into each other.
std::string paste_pattern() {
  return "Name: \xc3\xa9t\xc3\xa9\r\n\x1b[A\x1b[<0;5;5M\x1b[<0;5;5m\t";
}

TEST(KeyDecoder, LargePasteDecodesLikeItsParts) {
  std::string paste;
  while (paste.size() < 10'000) paste += paste_pattern();
  const Keys one = decode({paste_pattern()});
  ASSERT_EQ(one.size(), 14u);
  std::vector<std::string> chunks;  // as a terminal read would cut it
  for (std::size_t at = 0; at < paste.size(); at += 4096) chunks.push_back(paste.substr(at, 4096));
  // 286 copies make 10,010 bytes in three chunks. decode() drains only after the last one, so the
  // queue has to hold all 4,004 inputs.
  const Keys all = decode(chunks);
  ASSERT_EQ(all.size() % one.size(), 0u);
  for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], one[i % one.size()]) << i;
}

TEST(KeyDecoder, RandomBytesNeverLeakBrokenKeys) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(45);
  std::string noise(10'000, '\0');
  // About a third of the bytes are forced to ESC, so that sequences begin, and break one another
  // off, far more often than in even noise.
  for (char& c : noise) c = char(rng() % 3 == 0 ? 0x1b : rng());
  KeyDecoder d;
  d.feed(noise, 0);
  d.advance(10'000'000);
  EXPECT_FALSE(d.deadline());
  while (d.ready()) {
    const Input in = d.next();
    // Mouse events carry no key to check.
    if (in.kind != InputKind::key) continue;
    ASSERT_TRUE(in.key.size() == 1 || (in.key.size() == 2 && in.key[0] == '\0'));
    if (in.key.size() == 1) {
      // A single zero byte would look like the first half of an extended key.
      ASSERT_NE(in.key[0], '\0');
    }
  }
}

}  // namespace
}  // namespace kv
