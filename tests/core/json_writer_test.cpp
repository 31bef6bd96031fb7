#include "core/json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

TEST(JsonWriter, NestingAndEscapes) {
  std::string out;
  JsonWriter json(out);
  json.begin_object();
  json.key("s").value("a\"b\\c\n\x01\x7f");
  json.key("n").value(-5);
  json.key("empty").begin_array().end_array();
  json.key("list").begin_array().value(true).value("x").end_array();
  json.end_object();
  json.end_document();
  EXPECT_EQ(out,
            "{\n  \"s\": \"a\\\"b\\\\c\\n\\u0001\\u007f\",\n  \"n\": -5,\n  \"empty\": [],\n"
            "  \"list\": [\n    true,\n    \"x\"\n  ]\n}\n");
}

// The caller may pass the text on and empty the string at any point: the
// pieces make the same document.
TEST(JsonWriter, TheTextCanBePassedOnPieceByPiece) {
  std::string whole, out, pieces;
  JsonWriter one(whole), many(out);
  for (JsonWriter* json : {&one, &many}) {
    json->begin_object().key("days").begin_array();
    for (int i = 0; i < 3; ++i) {
      json->begin_object().key("n").value(i).end_object();
      if (json == &many) {
        pieces += out;
        out.clear();
      }
    }
    json->end_array().end_object().end_document();
  }
  EXPECT_EQ(pieces + out, whole);
}

}  // namespace
}  // namespace kv
