#pragma once
// What one pixel's iteration writes besides its colour, kept in order so that
// it can be computed on one thread and written on another: trace text for
// standard output, log.txt groups and message-box texts.
#include <cstddef>
#include <string>
#include <vector>

struct PixelRecord {
  enum class Kind : unsigned char { trace, log, box };
  // One piece: text from the previous event's end up to end.
  struct Event {
    Kind kind;
    std::size_t end;
  };

  std::string text;  // every piece, back to back
  std::vector<Event> events;
  int rounds = 0;
  bool log_available = false;  // what the groups were computed for

  // Empties the record, keeping its storage.
  void clear() {
    text.clear();
    events.clear();
    rounds = 0;
  }
  // Where the last event ended.
  std::size_t last_end() const { return events.empty() ? 0 : events.back().end; }
  // Makes the text since the last event a piece of kind (nothing when empty;
  // a box may be empty).
  void cut(Kind kind) {
    if (text.size() > last_end() || kind == Kind::box) events.push_back(Event{kind, text.size()});
  }
};
