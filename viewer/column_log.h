#pragma once
// log.txt as a pass appends it: the lines of one column are collected in
// memory and go out with one opening of the file and one write call, at the
// end of the column or earlier, right before other lines may follow them: a
// nested pass's first column, a message box, the end of the process.
// The file is opened for appending, so that another program appending to
// it meanwhile (a second copy in the same folder) interleaves whole groups
// of lines with these at worst.
//
// Whether the file can be opened is decided once per column, by the opening
// at its start; that outcome holds for the whole column (groups are kept or
// skipped, and the consistency tests run or not, by it).
#include <string>

// The process ends from inside a pass (the main window closed, the session
// over, memory gone): every pass's lines so far go out first.
void write_out_every_pass_log();

class ColumnLog {
 public:
  // The log of a pass; a log made while another one lives (a nested pass's)
  // writes out the other's lines before its own.
  explicit ColumnLog(const char* path = "log.txt");
  // Writes out whatever is pending.
  ~ColumnLog();
  ColumnLog(const ColumnLog&) = delete;
  ColumnLog& operator=(const ColumnLog&) = delete;

  // Writes out the previous column's lines (and those of the passes this one
  // runs inside), then opens the file for the next column; its outcome
  // becomes available().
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
  // Writes out the lines of the passes this one runs inside, then its own.
  void write_out_with_outer();

 private:
  // Writes out the lines of the passes this one runs inside, outermost first.
  void write_out_outer();

  const char* path_;
  ColumnLog* outer_;  // the log of the pass this one runs inside, if any
  int held_ = -1;  // the column's descriptor while it is held
  bool available_ = false;
  std::string pending_;
};
