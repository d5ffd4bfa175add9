// CString, run-time class records and ExitProcess.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "framework.h"

namespace {

// Shape and Circle form a two-level chain under CObject, one declared DYNAMIC and the other
// DYNCREATE, so the record tests can compare a class that only identifies itself with one that can
// also create objects. The exit test runs its block in a child process and then reads the file the
// child left behind.
class Shape : public CObject {
  DECLARE_DYNAMIC(Shape)
};
IMPLEMENT_DYNAMIC(Shape, CObject)

class Circle : public Shape {
  DECLARE_DYNCREATE(Circle)
 public:
  // A non-zero start value shows that CreateObject really constructed a Circle.
  int radius = 7;
};
IMPLEMENT_DYNCREATE(Circle, Shape)

TEST(CStringTest, FormatHandlesLongResultsAndAppends) {
  CString s;
  const std::string long_text(5000, 'x');
  s.Format("[%s]%d", long_text.c_str(), -12);
  // 5000 letters, two brackets and the three characters of -12 make 5005.
  EXPECT_EQ(s.GetLength(), 5000 + 2 + 3);
  EXPECT_EQ(s.Right(4), CString("]-12"));
  s.Format("Client region:origin:(%d,%d)w:%d,h:%d", 0, 0, 300, 250);
  EXPECT_STREQ(s, "Client region:origin:(0,0)w:300,h:250");
  s.AppendFormat("%c", '!');
  EXPECT_EQ(s.Right(1), CString("!"));
}

TEST(CStringTest, SubstringsClampToTheText) {
  const CString s("abcdef");
  EXPECT_EQ(s.Find("cd"), 2);
  EXPECT_EQ(s.Find('z'), -1);
  // A start index beyond the six characters counts as not found.
  EXPECT_EQ(s.Find('a', 10), -1);
  EXPECT_EQ(s.Left(10), s);
  EXPECT_EQ(s.Mid(4, 10), CString("ef"));
  EXPECT_EQ(s.Mid(9), CString(""));
  EXPECT_EQ(s.Right(-1), CString(""));
}

TEST(RuntimeClassTest, RecordsNameTheClassChainAndCreateObjects) {
  const CRuntimeClass* circle = RUNTIME_CLASS(Circle);
  EXPECT_STREQ(circle->m_lpszClassName, "Circle");
  EXPECT_EQ(circle->m_wSchema, 0xFFFFu);
  EXPECT_TRUE(circle->IsDerivedFrom(RUNTIME_CLASS(Shape)));
  EXPECT_TRUE(circle->IsDerivedFrom(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(RUNTIME_CLASS(Shape)->IsDerivedFrom(circle));
  EXPECT_EQ(RUNTIME_CLASS(Shape)->CreateObject(), nullptr) << "not dynamically creatable";

  CObject* made = circle->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRuntimeClass(), circle);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Shape)));
  EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_EQ(static_cast<Circle*>(made)->radius, 7);
  // The object from CreateObject belongs to the caller.
  delete made;
}

TEST(ExitProcessDeathTest, FlushesBufferedOutputAndEndsWithTheCode) {
  const std::string path = ::testing::TempDir() + "exit_process_test.txt";
  // A file left by an earlier run could otherwise satisfy the check below.
  std::remove(path.c_str());
  // The child never closes f, so the text reaches the file only if ExitProcess flushes the stdio
  // buffers.
  EXPECT_EXIT(
      {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("still buffered", f);
        ExitProcess(3);
      },
      ::testing::ExitedWithCode(3), "");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "still buffered");
  std::remove(path.c_str());
}

}  // namespace
