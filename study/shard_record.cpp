/*
 * Writes a shard_record as the "shard" member of a shard's study.json and takes it back from the
 * parsed file. The summary's own sums go by name, but each format's eight sums go by position, so
 * format_sums and read_format must change together. Reading gives either a whole record or
 * nothing: a wrong kind of value, a wrong count of formats or an impossible shard or column range
 * empties the result.
 */
#include "shard_record.h"

namespace {

std::string n(long long v) { return std::to_string(v); }

// An absent member comes back as -1, which is how the range check in read_shard_record also turns
// away a record that lacks its index, count or columns.
long long whole(const json_value* v) { return v ? static_cast<long long>(v->as_number()) : -1; }

// A format's sums in a fixed order, the order read_format takes them back.
std::string format_sums(const format_summary& f) {
  return "[" + n(f.early) + ", " + n(f.late) + ", " + n(f.never) + ", " + n(f.undecided) + ", " +
         n(f.first_wrong_round) + ", " + n(f.below_3) + ", " + n(f.closest_below_1) + ", " + n(f.own_c_explains) +
         "]";
}

// Takes exactly eight numbers. They are gathered in x first, so f is left as it was when one of
// them is refused.
bool read_format(const json_value& v, format_summary& f) {
  if (v.kind != json_value::array || v.items.size() != 8) return false;
  long long x[8];
  for (int k = 0; k < 8; ++k) {
    if (v.items[k].kind != json_value::number) return false;
    x[k] = static_cast<long long>(v.items[k].as_number());
  }
  f.early = x[0];
  f.late = x[1];
  f.never = x[2];
  f.undecided = x[3];
  f.first_wrong_round = static_cast<int>(x[4]);
  f.below_3 = x[5];
  f.closest_below_1 = x[6];
  f.own_c_explains = x[7];
  return true;
}

}  // namespace

std::string shard_json_member(const shard_record& r) {
  const study_summary& s = r.sums;
  std::string formats;
  // The formats carry no names either: their place in the array is their index in s.formats.
  for (int f = 0; f < format_count; ++f) formats += (f ? ", " : "") + format_sums(s.formats[f]);
  return "  \"shard\": {\"index\": " + n(r.shard.index) + ", \"count\": " + n(r.shard.count) +
         ", \"first_column\": " + n(r.columns.first) + ", \"end_column\": " + n(r.columns.end) +
         ", \"sums\": {\"points\": " + n(s.points) + ", \"undecided\": " + n(s.undecided) +
         ", \"escaped\": " + n(s.escaped) + ", \"never_escaped\": " + n(s.never_escaped) +
         ", \"bits_total\": " + n(s.bits_total) + ", \"max_bits\": " + n(s.max_bits) + ", \"formats\": [" +
         formats + "]}},\n";
}

std::optional<shard_record> read_shard_record(const json_value& study) {
  const json_value* shard = study.member("shard");
  if (!shard || shard->kind != json_value::object) return std::nullopt;
  shard_record r;
  r.shard.index = static_cast<int>(whole(shard->member("index")));
  r.shard.count = static_cast<int>(whole(shard->member("count")));
  r.columns.first = static_cast<int>(whole(shard->member("first_column")));
  r.columns.end = static_cast<int>(whole(shard->member("end_column")));
  // The end column is exclusive: 20 and 30 stand for ten columns, while 20 and 20 would be an
  // empty range and is refused. An absent count is -1 and so lies below an index of 1 or more.
  if (r.shard.index < 1 || r.shard.index > r.shard.count || r.columns.first < 0 || r.columns.end <= r.columns.first)
    return std::nullopt;
  const json_value* sums = shard->member("sums");
  if (!sums) return std::nullopt;
  study_summary& s = r.sums;
  s.points = whole(sums->member("points"));
  s.undecided = whole(sums->member("undecided"));
  s.escaped = whole(sums->member("escaped"));
  s.never_escaped = whole(sums->member("never_escaped"));
  s.bits_total = whole(sums->member("bits_total"));
  s.max_bits = static_cast<long>(whole(sums->member("max_bits")));
  const json_value* formats = sums->member("formats");
  // A record with more or fewer formats than this program knows is refused, as its sums could not
  // be matched to formats by position.
  if (!formats || formats->kind != json_value::array || formats->items.size() != format_count) return std::nullopt;
  for (int f = 0; f < format_count; ++f)
    if (!read_format(formats->items[f], s.formats[f])) return std::nullopt;
  return r;
}
