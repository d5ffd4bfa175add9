#pragma once
// What one pixel's iteration writes besides its colour, kept in order so that
// it can be computed on one thread and written on another: the bytes for
// standard output (trace and error lines), log.txt groups and message-box
// texts.
#include <cstddef>
#include <string>
#include <vector>

#include "trace_chunks.h"

struct PixelRecord {
  enum class Kind : unsigned char { log, box };
  // One piece of text: from the previous event's end up to end. The standard
  // output bytes up to trace_end were written before it.
  struct Event {
    Kind kind;
    std::size_t end;
    std::size_t trace_end;
  };

  std::string text;   // every log group and box text, back to back
  ChunkedTrace trace;  // standard output's bytes
  std::vector<Event> events;
  int rounds = 0;
  bool log_available = false;  // what the groups were computed for

  // Empties the record, keeping its storage.
  void clear() {
    text.clear();
    trace.clear();  // before the next begin
    events.clear();
    rounds = 0;
  }
  // Empties the record and gives its storage back.
  void release() {
    clear();
    std::string().swap(text);
    std::vector<Event>().swap(events);
  }
  // Bytes the record holds.
  std::size_t bytes() const { return text.size() + trace.size(); }
  // Where the last event ended.
  std::size_t last_end() const { return events.empty() ? 0 : events.back().end; }
  // Makes the text since the last event a piece of kind (nothing when an empty
  // group; a box may be empty).
  void cut(Kind kind) {
    if (text.size() > last_end() || kind == Kind::box) {
      events.push_back(Event{kind, text.size(), trace.size()});
    }
  }
};
