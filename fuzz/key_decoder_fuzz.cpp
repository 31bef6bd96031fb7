// The key decoder on any bytes a terminal may send, in chunks with time
// between them: byte 0xFE and the byte after it end a chunk and let that
// many milliseconds pass. Properties: every input is a PC key or a mouse
// button; a deadline lies ahead of the time it was set; nothing waits once
// enough time has passed; and the keys do not depend on how the bytes of a
// chunk were split up on their way, nor do the characters refused. Each
// input is decoded as UTF-8 and as ISO-8859-1 text.

#include <array>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform/key_decoder.h"

namespace {

using kv::Input;
using kv::InputKind;
using kv::KeyDecoder;

struct Chunk {
  int64_t at_us;
  std::string bytes;
};

std::vector<Chunk> chunks_of(const uint8_t* data, std::size_t size) {
  std::vector<Chunk> chunks{{0, {}}};
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0xFE) {
      chunks.back().bytes += char(data[i]);
      continue;
    }
    const int64_t gap_us = i + 1 < size ? int64_t(data[++i]) * 1000 : 0;
    chunks.push_back({chunks.back().at_us + gap_us, {}});
  }
  return chunks;
}

void check_input(const Input& in) {
  switch (in.kind) {
    case InputKind::key:
      KV_FUZZ_CHECK((in.key.size() == 1 && in.key[0] != '\0') ||
                    (in.key.size() == 2 && in.key[0] == '\0' && in.key[1] != '\0'));
      break;
    case InputKind::mouse_down:
    case InputKind::mouse_up:
      KV_FUZZ_CHECK(in.key.empty());
      KV_FUZZ_CHECK(in.buttons == 1 || in.buttons == 2 || in.buttons == 4);
      break;
    case InputKind::none:
      KV_FUZZ_CHECK(false);
  }
}

void drain(KeyDecoder& d, std::vector<Input>& out) {
  while (d.ready()) {
    out.push_back(d.next());
    check_input(out.back());
  }
  KV_FUZZ_CHECK(d.next().kind == InputKind::none);
}

void check_deadline(const KeyDecoder& d, int64_t now_us) {
  if (const auto deadline = d.deadline()) KV_FUZZ_CHECK(*deadline > now_us);
}

bool same(const std::vector<Input>& a, const std::vector<Input>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || a[i].key != b[i].key || a[i].buttons != b[i].buttons)
      return false;
  return true;
}

void check_decoding(const std::vector<Chunk>& chunks, const kv::InputCharset& charset) {
  KeyDecoder whole(charset), bytewise(charset);
  std::vector<Input> from_whole, from_bytewise;
  int64_t end_us = 0;
  for (const Chunk& c : chunks) {
    // Time passes, then the chunk's bytes arrive (a terminal sends no empty reads).
    for (KeyDecoder* d : {&whole, &bytewise}) {
      d->advance(c.at_us);
      check_deadline(*d, c.at_us);
    }
    if (!c.bytes.empty()) whole.feed(c.bytes, c.at_us);
    check_deadline(whole, c.at_us);
    drain(whole, from_whole);
    for (char b : c.bytes) {
      bytewise.feed(std::string(1, b), c.at_us);
      check_deadline(bytewise, c.at_us);
      drain(bytewise, from_bytewise);
    }
    end_us = c.at_us;
  }
  const int64_t settled_us = end_us + KeyDecoder::kSequenceWaitUs + KeyDecoder::kEscWaitUs;
  for (KeyDecoder* d : {&whole, &bytewise}) {
    d->advance(settled_us);
    KV_FUZZ_CHECK(!d->deadline());
  }
  drain(whole, from_whole);
  drain(bytewise, from_bytewise);
  KV_FUZZ_CHECK(same(from_whole, from_bytewise));
  KV_FUZZ_CHECK(whole.take_refused() == bytewise.take_refused());
}

kv::InputCharset latin1() {
  std::array<uint32_t, 128> unicode{};
  for (std::size_t i = 0; i < unicode.size(); ++i) unicode[i] = uint32_t(0x80 + i);
  return kv::InputCharset::single_byte(unicode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const kv::InputCharset kLatin1 = latin1();
  const std::vector<Chunk> chunks = chunks_of(data, size);
  check_decoding(chunks, kv::InputCharset::utf8());
  check_decoding(chunks, kLatin1);
  return 0;
}
