#include "platform/key_decoder.h"

#include <charconv>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace kv {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr std::size_t kMaxParams = 32;

// The PC scan codes of an extended key, plain and with a modifier.
struct Extended {
  int plain, shift, ctrl, alt;
};

constexpr Extended kF[12] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
};
constexpr Extended kHome{71, 71, 119, 151}, kUp{72, 72, 141, 152}, kPgUp{73, 73, 132, 153},
    kLeft{75, 75, 115, 155}, kRight{77, 77, 116, 157}, kEnd{79, 79, 117, 159},
    kDown{80, 80, 145, 160}, kPgDn{81, 81, 118, 161}, kIns{82, 82, 146, 162},
    kDel{83, 83, 147, 163}, kBackTab{15, 15, 148, 165};

// xterm modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
int scan_with(const Extended& k, int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & 4) return k.ctrl;
  if (bits & 10) return k.alt;
  if (bits & 1) return k.shift;
  return k.plain;
}

// A key by the final byte of its sequence, as a terminal sends it.
struct FinalByteKey {
  uint8_t final_byte;
  const Extended* key;
};

// CSI or SS3 with this final byte (ESC [ A, ESC O A, with a modifier ESC [ 1 ; 5 A).
constexpr FinalByteKey kCursorKeys[] = {
    {'A', &kUp},     // up arrow
    {'B', &kDown},   // down arrow
    {'C', &kRight},  // right arrow
    {'D', &kLeft},   // left arrow
    {'H', &kHome},   // Home (xterm)
    {'F', &kEnd},    // End (xterm)
};

// rxvt's lower-case arrows: Shift with an arrow after CSI, Ctrl after SS3.
constexpr FinalByteKey kRxvtArrows[] = {
    {'a', &kUp},     // ESC [ a, ESC O a
    {'b', &kDown},   // ESC [ b, ESC O b
    {'c', &kRight},  // ESC [ c, ESC O c
    {'d', &kLeft},   // ESC [ d, ESC O d
};

// xterm's F1 to F4: SS3 with this final byte, or CSI 1 ; modifier with it.
constexpr FinalByteKey kFunctionKeys[] = {
    {'P', &kF[0]},  // F1
    {'Q', &kF[1]},  // F2
    {'R', &kF[2]},  // F3
    {'S', &kF[3]},  // F4
};

// The final bytes of CSI number ~ keys: rxvt's others carry the modifier
// (0: the sequence's own).
struct NumberKeyFinal {
  uint8_t final_byte;
  int modifier;
};

constexpr NumberKeyFinal kNumberKeyFinals[] = {
    {'~', 0},  // the key, with xterm's modifier parameter
    {'$', 2},  // rxvt: Shift with the key
    {'^', 5},  // rxvt: Ctrl with the key
    {'@', 6},  // rxvt: Ctrl and Shift with the key
};

// Keys sent as CSI number ~; a modifier of 0 takes the sequence's own.
struct NumberKey {
  int code;
  const Extended* key;
  int modifier;
};

constexpr NumberKey kTildeKeys[] = {
    {1, &kHome, 0},    // Home (VT220 Find)
    {2, &kIns, 0},     // Insert
    {3, &kDel, 0},     // Delete
    {4, &kEnd, 0},     // End (VT220 Select)
    {5, &kPgUp, 0},    // Page Up
    {6, &kPgDn, 0},    // Page Down
    {7, &kHome, 0},    // Home (rxvt)
    {8, &kEnd, 0},     // End (rxvt)
    {11, &kF[0], 0},   // F1 (rxvt, VT100 emulations)
    {12, &kF[1], 0},   // F2
    {13, &kF[2], 0},   // F3
    {14, &kF[3], 0},   // F4
    {15, &kF[4], 0},   // F5
    {17, &kF[5], 0},   // F6
    {18, &kF[6], 0},   // F7
    {19, &kF[7], 0},   // F8
    {20, &kF[8], 0},   // F9
    {21, &kF[9], 0},   // F10
    {23, &kF[10], 0},  // F11
    {24, &kF[11], 0},  // F12
    {25, &kF[2], 2},   // Shift-F3 (rxvt)
    {26, &kF[3], 2},   // Shift-F4 (rxvt)
    {28, &kF[4], 2},   // Shift-F5 (rxvt)
    {29, &kF[5], 2},   // Shift-F6 (rxvt)
    {31, &kF[6], 2},   // Shift-F7 (rxvt)
    {32, &kF[7], 2},   // Shift-F8 (rxvt)
    {33, &kF[8], 2},   // Shift-F9 (rxvt)
    {34, &kF[9], 2},   // Shift-F10 (rxvt)
};

// st's Insert, which it sends as the control that sets or resets insert mode
// (CSI 4 h, CSI 4 l) or inserts a line (CSI L), with the modifier it stands for.
struct ControlKey {
  std::string_view params;
  uint8_t final_byte;
  const Extended* key;
  int modifier;
};

constexpr ControlKey kControlKeys[] = {
    {"4", 'h', &kIns, 1},  // Insert
    {"4", 'l', &kIns, 2},  // Shift-Insert
    {"", 'L', &kIns, 5},   // Ctrl-Insert
};

// SS3 keypad keys in application mode, and the character each types.
struct KeypadKey {
  uint8_t final_byte;
  char ch;
};

constexpr KeypadKey kKeypadKeys[] = {
    {'p', '0'},  {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'},  // digits 0 to 4
    {'u', '5'},  {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},  // digits 5 to 9
    {'M', '\r'},                                                  // Enter
    {'j', '*'},                                                   // multiply
    {'k', '+'},                                                   // add
    {'l', ','},                                                   // comma
    {'m', '-'},                                                   // subtract
    {'n', '.'},                                                   // decimal point
    {'o', '/'},                                                   // divide
    {'X', '='},                                                   // equals
};

// The entry of `table` whose `field` is `value`, or null.
template <class Entry, std::size_t N, class Field, class Value>
const Entry* find_by(const Entry (&table)[N], Field Entry::*field, Value value) {
  for (const Entry& e : table)
    if (e.*field == value) return &e;
  return nullptr;
}

const Extended* cursor_key(uint8_t final_byte) {
  const FinalByteKey* k = find_by(kCursorKeys, &FinalByteKey::final_byte, final_byte);
  return k ? k->key : nullptr;
}

const Extended* function_key(uint8_t final_byte) {
  const FinalByteKey* k = find_by(kFunctionKeys, &FinalByteKey::final_byte, final_byte);
  return k ? k->key : nullptr;
}

const Extended* rxvt_arrow(uint8_t final_byte) {
  const FinalByteKey* k = find_by(kRxvtArrows, &FinalByteKey::final_byte, final_byte);
  return k ? k->key : nullptr;
}

const Extended* tilde_key(int code, int& modifier) {
  const NumberKey* k = find_by(kTildeKeys, &NumberKey::code, code);
  if (!k) return nullptr;
  if (k->modifier != 0) modifier = k->modifier;
  return k->key;
}

// Splits "1;5" into numbers; empty fields are -1. False when not all digits.
bool parse_numbers(std::string_view s, std::vector<int>& out) {
  out.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(s.find(';', start), s.size());
    const std::string_view field = s.substr(start, end - start);
    int v = -1;
    if (!field.empty()) {
      auto [p, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
      if (ec != std::errc() || p != field.data() + field.size()) return false;
    }
    out.push_back(v);
    if (end == s.size()) return true;
    start = end + 1;
  }
}

int param(const std::vector<int>& p, std::size_t i, int fallback) {
  return i < p.size() && p[i] >= 0 ? p[i] : fallback;
}

int keypad_char(uint8_t final_byte) {
  const KeypadKey* k = find_by(kKeypadKeys, &KeypadKey::final_byte, final_byte);
  return k ? k->ch : -1;
}

// The PC scan code of Alt with a letter (either case) or a digit; 0 for any
// other character.
int alt_scan(uint8_t ch) {
  static constexpr uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (ch >= 'a' && ch <= 'z') return kLetters[ch - 'a'];
  if (ch >= 'A' && ch <= 'Z') return kLetters[ch - 'A'];
  if (ch >= '1' && ch <= '9') return 120 + (ch - '1');
  if (ch == '0') return 129;
  return 0;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, int64_t now_us) {
  advance(now_us);
  for (char c : bytes) byte(uint8_t(c));
  if (state_ != State::ground) {
    const bool escape_alone = state_ == State::esc || state_ == State::esc_esc;
    deadline_ = now_us + (escape_alone ? kEscWaitUs : kSequenceWaitUs);
  }
}

void KeyDecoder::advance(int64_t now_us) {
  if (state_ != State::ground && now_us >= deadline_) settle();
}

std::optional<int64_t> KeyDecoder::deadline() const {
  if (state_ == State::ground) return std::nullopt;
  return deadline_;
}

bool KeyDecoder::queued_since(std::size_t from, std::string_view k) const {
  for (std::size_t i = from; i < inputs_.size(); ++i)
    if (inputs_[i].kind == InputKind::key && inputs_[i].key == k) return true;
  return false;
}

Input KeyDecoder::next() {
  if (inputs_.empty()) return {};
  Input in = std::move(inputs_.front());
  inputs_.pop_front();
  return in;
}

// A lone ESC is the ESC key, and ESC with nothing after the letter that
// began a sequence is Alt with that letter; anything else unfinished is dropped.
void KeyDecoder::settle() {
  if (state_ == State::esc_esc) key(kEsc);
  if (state_ == State::esc || state_ == State::esc_esc) key(kEsc);
  if (alt_letter_) extended(alt_scan(std::exchange(alt_letter_, 0)));
  state_ = State::ground;
  drop_char_ = false;
}

void KeyDecoder::key(uint8_t ch) {
  inputs_.push_back({InputKind::key, std::string(1, char(ch)), 0});
}

void KeyDecoder::extended(int scan) {
  inputs_.push_back({InputKind::key, std::string{'\0', char(scan)}, 0});
}

void KeyDecoder::mouse(InputKind kind, int buttons) {
  inputs_.push_back({kind, {}, buttons});
}

void KeyDecoder::byte(uint8_t b) {
  const bool after_cr = std::exchange(last_cr_, false);
  alt_letter_ = 0;  // the sequence goes on: it was not typed with Alt
  switch (state_) {
    case State::ground:
      ground_byte(b, after_cr);
      break;
    case State::esc:
      esc_byte(b);
      break;
    case State::esc_esc:
      esc_esc_byte(b);
      break;
    case State::esc_intermediate:
      if (b < 0x20 || b > 0x2F) state_ = State::ground;  // the final byte ends it
      break;
    case State::string:
      if (b == 0x07) state_ = State::ground;
      if (b == kEsc) state_ = State::string_esc;
      break;
    case State::string_esc:
      state_ = b == '\\' ? State::ground : State::string;
      break;
    case State::csi:
      csi_byte(b);
      break;
    case State::ss3:
      ss3_byte(b);
      break;
    case State::linux_fkey:
      if (b >= 'A' && b <= 'E') {
        if (!drop_sequence_) extended(kF[b - 'A'].plain);
        state_ = State::ground;
      } else if (b >= 0x40 && b <= 0x7E) {
        state_ = State::ground;
      } else {
        state_ = State::ground;
        byte(b);
      }
      break;
    case State::x10_mouse:
      x10_[x10_count_++] = b;
      if (x10_count_ == 3) finish_x10_mouse();
      break;
    case State::utf8:
      utf8_byte(b);
      break;
  }
}

void KeyDecoder::ground_byte(uint8_t b, bool after_cr) {
  if (b == kEsc) {
    state_ = State::esc;
  } else if (b == '\r') {
    key('\r');
    last_cr_ = true;
  } else if (b == '\n') {
    if (!after_cr) key('\r');  // CR LF is one Enter
  } else if (b == 0x7F || b == 0x08) {
    key(0x08);
  } else if (b == 0) {
    // Ctrl-Space: no PC key of its own, and a lone 0 would read as half an extended key.
  } else if (b < 0x80) {
    key(b);
  } else if (!charset_.is_utf8()) {
    text_char(charset_.cp437_of(b));
  } else if (b >= 0xC2 && b <= 0xF4) {
    state_ = State::utf8;
    utf8_missing_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    code_point_ = b & (b < 0xE0 ? 0x1F : b < 0xF0 ? 0x0F : 0x07);
    utf8_low_ = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    utf8_high_ = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
  } else {
    drop_char_ = false;  // a stray continuation or invalid byte
  }
}

void KeyDecoder::utf8_byte(uint8_t b) {
  if (b < utf8_low_ || b > utf8_high_) {
    state_ = State::ground;  // invalid: drop what came so far, start over with this byte
    drop_char_ = false;
    byte(b);
    return;
  }
  code_point_ = (code_point_ << 6) | (b & 0x3F);
  utf8_low_ = 0x80;
  utf8_high_ = 0xBF;
  if (--utf8_missing_ > 0) return;
  state_ = State::ground;
  text_char(cp437_from_unicode(code_point_));
}

void KeyDecoder::text_char(int cp437) {
  if (std::exchange(drop_char_, false)) return;  // typed with Alt
  if (cp437 > 0)
    key(uint8_t(cp437));
  else
    ++refused_;
}

void KeyDecoder::esc_byte(uint8_t b) {
  if (b == '[') {
    start_sequence(State::csi);
  } else if (b == 'O') {
    start_sequence(State::ss3);
    alt_letter_ = b;
  } else if (b == kEsc) {
    state_ = State::esc_esc;
  } else if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
    state_ = State::string;  // a control string: nothing in it is a key
    if (alt_scan(b)) alt_letter_ = b;
  } else if (b >= 0x20 && b <= 0x2F) {
    state_ = State::esc_intermediate;
  } else if (b >= 0x80 && !charset_.is_utf8()) {
    state_ = State::ground;  // Alt with a character: dropped
  } else if (b >= 0x80) {
    state_ = State::ground;  // Alt with a UTF-8 character: drop the character
    ground_byte(b, false);
    drop_char_ = state_ == State::utf8;
  } else {
    state_ = State::ground;  // Alt with a key, or an unknown two-byte sequence
    if (const int scan = alt_scan(b)) extended(scan);
  }
}

// After ESC ESC: a sequence is an extended key typed with Alt (no PC key of
// ours: dropped whole); anything else makes the first ESC a key of its own.
void KeyDecoder::esc_esc_byte(uint8_t b) {
  if (b == '[' || b == 'O') {
    start_sequence(b == '[' ? State::csi : State::ss3);
    drop_sequence_ = true;
    return;
  }
  key(kEsc);
  state_ = State::esc;
  esc_byte(b);
}

void KeyDecoder::start_sequence(State s) {
  state_ = s;
  drop_sequence_ = false;
  params_.clear();
  intermediate_ = false;
  overlong_ = false;
}

void KeyDecoder::add_param(uint8_t b) {
  if (params_.size() < kMaxParams)
    params_ += char(b);
  else
    overlong_ = true;
}

void KeyDecoder::csi_byte(uint8_t b) {
  if (b >= 0x30 && b <= 0x3F) {
    add_param(b);
  } else if (b == '$' && !intermediate_ && !params_.empty() &&
             params_.find_first_not_of("0123456789") == std::string::npos) {
    finish_csi(b);  // rxvt: Shift with a key of the CSI number ~ kind
  } else if (b >= 0x20 && b <= 0x2F) {
    intermediate_ = true;
  } else if (b >= 0x40 && b <= 0x7E) {
    if (params_.empty() && !intermediate_ && b == 'M') {
      state_ = State::x10_mouse;
      x10_count_ = 0;
    } else if (params_.empty() && !intermediate_ && b == '[') {
      state_ = State::linux_fkey;
    } else {
      finish_csi(b);
    }
  } else {
    state_ = State::ground;  // a broken sequence: drop it, start over with this byte
    byte(b);
  }
}

void KeyDecoder::ss3_byte(uint8_t b) {
  if (b >= 0x30 && b <= 0x3F) {
    add_param(b);
  } else if (b >= 0x40 && b <= 0x7E) {
    finish_ss3(b);
  } else {
    state_ = State::ground;
    byte(b);
  }
}

void KeyDecoder::finish_csi(uint8_t final_byte) {
  state_ = State::ground;
  if (intermediate_ || overlong_ || drop_sequence_) return;
  if (!params_.empty() && params_[0] == '<') {
    if (final_byte == 'M' || final_byte == 'm') finish_sgr_mouse(final_byte == 'M');
    return;
  }
  for (const ControlKey& c : kControlKeys)
    if (c.final_byte == final_byte && c.params == params_)
      return extended(scan_with(*c.key, c.modifier));
  std::vector<int> p;
  if (!parse_numbers(params_, p)) return;  // private markers and the like: not a key
  if (final_byte == 'R' && p.size() == 2 && p[0] > 1 && p[1] > 0) {
    position_ = Position{p[0], p[1]};  // not F3: that has row 1
    return;
  }
  int modifier = param(p, 1, 1);
  const Extended* k = nullptr;
  if (const NumberKeyFinal* f =
          find_by(kNumberKeyFinals, &NumberKeyFinal::final_byte, final_byte)) {
    if (p.size() > 2) return;
    k = tilde_key(param(p, 0, 0), modifier);
    if (f->modifier != 0) modifier = f->modifier;
  } else if (final_byte == 'Z') {
    k = &kBackTab;  // Shift-Tab
  } else {
    if (param(p, 0, 1) != 1 || p.size() > 2) return;
    if (!(k = function_key(final_byte)) && !(k = cursor_key(final_byte)) &&
        (k = rxvt_arrow(final_byte)))
      modifier = 2;
  }
  if (k) extended(scan_with(*k, modifier));
}

void KeyDecoder::finish_ss3(uint8_t final_byte) {
  state_ = State::ground;
  if (overlong_ || drop_sequence_) return;
  std::vector<int> p;
  if (!parse_numbers(params_, p)) return;
  const int modifier = param(p, p.size() - 1, 1);  // "ESC O 5 A" or "ESC O 1;5A"
  if (const Extended* k = cursor_key(final_byte)) {
    extended(scan_with(*k, modifier));
  } else if (const Extended* f = function_key(final_byte)) {
    extended(scan_with(*f, modifier));
  } else if (const Extended* a = rxvt_arrow(final_byte)) {
    extended(a->ctrl);  // rxvt: Ctrl with an arrow
  } else if (int ch = keypad_char(final_byte); ch >= 0 && params_.empty()) {
    key(uint8_t(ch));
  }
}

// ESC [ < button ; column ; row M (press) or m (release).
void KeyDecoder::finish_sgr_mouse(bool press) {
  std::vector<int> p;
  if (!parse_numbers(std::string_view(params_).substr(1), p) || p.size() != 3 || p[0] < 0) return;
  const int b = p[0];
  if (b & (32 | 64 | 128)) return;  // motion, wheel, extra buttons
  static constexpr int kButtons[] = {1, 4, 2, 0};
  const int button = kButtons[b & 3];
  if (button == 0) return;
  mouse(press ? InputKind::mouse_down : InputKind::mouse_up, button);
}

// ESC [ M followed by three bytes: button + 32, column + 32, row + 32.
void KeyDecoder::finish_x10_mouse() {
  state_ = State::ground;
  const int b = x10_[0] - 32;
  if (b < 0 || (b & (32 | 64 | 128))) return;
  static constexpr int kButtons[] = {1, 4, 2, 0};
  if ((b & 3) == 3) {
    if (x10_button_) mouse(InputKind::mouse_up, std::exchange(x10_button_, 0));
    return;
  }
  x10_button_ = kButtons[b & 3];
  mouse(InputKind::mouse_down, x10_button_);
}

}  // namespace kv
