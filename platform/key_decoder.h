#pragma once
// Turns the bytes a terminal sends for keys and mouse buttons into PC keys:
// one character, or character 0 and the scan code of an extended key (Alt
// with a letter or a digit, sent as ESC and the key, is one).
// Understands the sequences of xterm, the Linux console, rxvt, screen and
// tmux, SGR and X10 mouse reports, and text in UTF-8 or a single-byte
// character set (mapped to code page 437; a character it lacks is refused).
// Pure logic: bytes and the time go in, inputs and a deadline come out.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/host.h"
#include "platform/input_charset.h"

namespace kv {

class KeyDecoder {
 public:
  explicit KeyDecoder(const InputCharset& charset = InputCharset::utf8()) : charset_(charset) {}

  // A lone ESC counts as the ESC key once this long has passed without more.
  static constexpr int64_t kEscWaitUs = 25'000;
  // An unfinished sequence is dropped once this long has passed without more.
  static constexpr int64_t kSequenceWaitUs = 100'000;

  // Bytes received at time now_us.
  void feed(std::string_view bytes, int64_t now_us);
  // Time has passed without bytes: settles what waited for its deadline.
  void advance(int64_t now_us);
  // When advance() has something to settle, if anything waits.
  std::optional<int64_t> deadline() const;

  bool ready() const { return !inputs_.empty(); }
  std::size_t queued() const { return inputs_.size(); }
  // The oldest decoded input (kind none when there is none).
  Input next();
  // Whether one of the inputs queued after the first `from` is the key `k`.
  bool queued_since(std::size_t from, std::string_view k) const;

  // Characters typed since the last call that code page 437 lacks (each
  // deserves the bell that an unused key gets).
  int take_refused() { return std::exchange(refused_, 0); }

  // A cursor position report (CSI row ; column R) for a row other than the
  // first, since the last call; a report for row 1 has the shape of F3 with
  // a modifier and is read as that key.
  struct Position {
    int row = 0, col = 0;
  };
  std::optional<Position> take_position_report() { return std::exchange(position_, std::nullopt); }

 private:
  enum class State {
    ground,
    esc,
    esc_esc,           // ESC ESC: Alt with an extended key, or two ESC keys
    esc_intermediate,  // ESC ( B and the like: dropped
    string,            // OSC, DCS, APC, PM, SOS: dropped up to BEL or ST
    string_esc,        // an ESC inside a string: the start of ST
    csi,
    ss3,
    linux_fkey,
    x10_mouse,
    utf8
  };

  void byte(uint8_t b);
  void ground_byte(uint8_t b, bool after_cr);
  void esc_byte(uint8_t b);
  void esc_esc_byte(uint8_t b);
  void csi_byte(uint8_t b);
  void ss3_byte(uint8_t b);
  void utf8_byte(uint8_t b);
  void text_char(int cp437);  // -1: a character code page 437 lacks
  void start_sequence(State s);
  void add_param(uint8_t b);
  void finish_csi(uint8_t final_byte);
  void finish_ss3(uint8_t final_byte);
  void finish_sgr_mouse(bool press);
  void finish_x10_mouse();
  void settle();

  void key(uint8_t ch);
  void extended(int scan);
  void mouse(InputKind kind, int buttons);

  State state_ = State::ground;
  int64_t deadline_ = 0;
  std::string params_;         // parameter bytes of the sequence in progress
  bool intermediate_ = false;  // the sequence had intermediate bytes
  bool overlong_ = false;      // the sequence ran past any known length
  uint8_t x10_[3] = {};
  int x10_count_ = 0;
  int x10_button_ = 0;  // the last X10 press, for its release
  uint32_t code_point_ = 0;
  int utf8_missing_ = 0;
  uint8_t utf8_low_ = 0x80, utf8_high_ = 0xBF;  // range of the next byte
  bool drop_char_ = false;                      // the next character was typed with Alt
  bool drop_sequence_ = false;                  // the sequence in progress was typed with Alt
  uint8_t alt_letter_ = 0;  // ESC O, P or X so far: Alt with the letter, if nothing follows
  bool last_cr_ = false;
  InputCharset charset_;
  int refused_ = 0;
  std::optional<Position> position_;
  std::deque<Input> inputs_;
};

}  // namespace kv
