#pragma once
// log.txt as a pass appends it: the lines of one column are collected in
// memory and go out with one opening of the file, at the end of the column or
// earlier, right before anything that can let other lines in (a dispatched
// message, a message box, the end of the process).
//
// Whether the file can be opened is decided once per column, by the opening
// at its start; that outcome holds for the whole column (groups are kept or
// skipped, and the consistency tests run or not, by it).
#include <cstdio>
#include <string>

class ColumnLog {
 public:
  explicit ColumnLog(const char* path = "log.txt");
  // Writes out whatever is pending.
  ~ColumnLog();
  ColumnLog(const ColumnLog&) = delete;
  ColumnLog& operator=(const ColumnLog&) = delete;

  // Writes out the previous column's lines, then opens the file for the next
  // column; its outcome becomes available().
  void begin_column();
  // Whether the current column's groups are kept.
  bool available() const { return available_; }
  // The lines collected since the last write; groups are appended here.
  std::string& pending() { return pending_; }
  // Appends size bytes of a group when the column's groups are kept.
  void append(const char* text, std::size_t size);
  // Writes the pending lines with one opening (the column's own, when it is
  // still held) and closes the file; later lines need another opening.
  void write_out();

 private:
  const char* path_;
  std::FILE* held_ = nullptr;
  bool available_ = false;
  std::string pending_;
};
