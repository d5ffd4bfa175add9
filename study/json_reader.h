#pragma once
// Reads the JSON files a study writes (study.json and timing.json of a shard)
// back into a tree: objects keep their members' order, numbers their text.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct json_value {
  enum kind_t { null, boolean, number, string, array, object } kind = null;
  bool truth = false;
  std::string text;  // a string's value, or a number as written
  std::vector<json_value> items;                            // an array's
  std::vector<std::pair<std::string, json_value>> members;  // an object's

  // The member `name` of an object, or null when there is none.
  const json_value* member(const std::string& name) const;
  // A number's value (0 when it is not one).
  double as_number() const;
};

// The value of a whole JSON text, or empty when it is not one (a file cut short
// is not one).
std::optional<json_value> parse_json(const std::string& text);
