// The program's hooks into the decimal library: each one hears what the
// library would otherwise do to the process itself.
#include <string>

#include <gtest/gtest.h>

#include "decimal_hooks.h"
#include "digit_alloc_faults.h"
#include "my_floatI.h"
#include "my_floatII.h"

namespace {

// What the hooks heard, in order, one entry per call.
std::string heard;

struct ended {
  int status;
};

void end_by_throwing(int status) { throw ended{status}; }
void error_line(const char* text, std::size_t size) {
  heard += "line:" + std::string(text, size) + "|";
}
void zero_found(const char* digits) { heard += "zero:" + std::string(digits) + "|"; }
void memory_exhausted() { heard += "memory|"; }

// Installs the recording hooks for one test and the defaults after it.
class DecimalHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    decimal_hooks hooks;
    hooks.end_program = end_by_throwing;
    hooks.error_line = error_line;
    hooks.zero_found = zero_found;
    hooks.memory_exhausted = memory_exhausted;
    set_decimal_hooks(hooks);
  }
  void TearDown() override { set_decimal_hooks(decimal_hooks{}); }
};

TEST_F(DecimalHooksTest, AShortageIsSaidBeforeItsLine) {
  struct failing_site {
    const char* what;
    my_floatI (*make)();
    const char* line;
  };
  const failing_site sites[] = {
      {"literal", [] { return my_floatI("-2.25"); }, "ERROR:no memory space 3"},
      {"parts", [] { return my_floatI("1.25", -1, 1); }, "ERROR:no memory space 2"},
  };
  for (const failing_site& site : sites) {
    heard.clear();
    decimal_fault::fail_nth_allocation(1);
    const my_floatI value = site.make();
    decimal_fault::fail_nth_allocation(0);
    EXPECT_EQ(value.digits, nullptr) << site.what;
    EXPECT_EQ(heard, std::string("memory|line:") + site.line + "|") << site.what;
  }
}

// A thread's capture takes its error lines before the program's hook does.
TEST_F(DecimalHooksTest, ACaptureComesBeforeTheErrorLineHook) {
  TraceBuffer sink;
  TraceSink* previous = decimal_capture(&sink);
  decimal_error_line("ERROR:parameter(sign) not correct");
  decimal_capture(previous);
  EXPECT_EQ(std::string(sink.data(), sink.size()), "ERROR:parameter(sign) not correct\n");
  EXPECT_EQ(heard, "");
}

#if DECIMAL_HARNESS
// The harness's variant ends the program on an empty literal, after its line,
// through the hook (which here throws instead of ending the test).
TEST_F(DecimalHooksTest, AnEmptyLiteralEndsTheProgramThroughTheHook) {
  try {
    my_floatII empty("");
    ADD_FAILURE() << "the empty literal did not end the program";
  } catch (const ended& end) {
    EXPECT_EQ(end.status, -1);
  }
  EXPECT_EQ(heard, "line:ERROR: number format maybe is not correct|");
  heard.clear();
  try {
    my_floatI empty("");
    ADD_FAILURE() << "the empty literal did not end the program";
  } catch (const ended& end) {
    EXPECT_EQ(end.status, -1);
  }
  EXPECT_EQ(heard, "line:ERROR: number format maybe is not correct|");
}

// Its zero test hands a zero's digits to the hook instead of log_zero.txt.
TEST_F(DecimalHooksTest, ZerosGoToTheHook) {
  EXPECT_TRUE(is_zero(my_floatII("0.000")));
  EXPECT_FALSE(is_zero(my_floatII("0.010")));
  EXPECT_EQ(heard, "zero:0000|");
}
#endif

}  // namespace
