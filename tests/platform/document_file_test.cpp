// Document files: CFile opens regular files only and never waits for one, so
// that a named pipe, a device or a folder given as a document is refused at
// once, with the usual box when a document is opened from it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "afx_doc.h"
#include "headless_fixture.h"

namespace {

namespace fs = std::filesystem;

// Long enough for any loaded machine; an opening that waits for a pipe's
// other end never returns by itself.
constexpr std::chrono::seconds kOpenBound{60};

class DocumentFileTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::string pattern = ::testing::TempDir() + "document_file_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    fs::create_directory(path("folder"));
    std::ofstream(path("plain.qrv")) << "anything";
  }
  void TearDown() override {
    fs::remove_all(dir_);
    HeadlessTest::TearDown();
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  // Runs open on another thread and waits for it within the bound; an opening
  // still waiting then is released by opening the pipe's other end.
  template <typename Open>
  bool answers_in_time(Open open) {
    auto result = std::async(std::launch::async, open);
    if (result.wait_for(kOpenBound) == std::future_status::ready) return true;
    const int other_end = ::open(path("pipe").c_str(), O_RDWR | O_NONBLOCK);
    result.wait();
    if (other_end >= 0) ::close(other_end);
    return false;
  }

  fs::path dir_;
};

TEST_F(DocumentFileTest, OnlyARegularFileOpensAndNothingElseMakesTheOpeningWait) {
  struct Case {
    const char* name;
    UINT flags;
    bool opens;
  };
  const Case cases[] = {
      {"plain.qrv", CFile::modeRead, true},
      {"plain.qrv", CFile::modeCreate | CFile::modeWrite, true},
      {"pipe", CFile::modeRead, false},
      {"pipe", CFile::modeCreate | CFile::modeWrite, false},
      {"pipe", CFile::modeWrite, false},
      {"folder", CFile::modeRead, false},
      {"/dev/null", CFile::modeRead, false},
  };
  for (const Case& c : cases) {
    const std::string name = c.name[0] == '/' ? c.name : path(c.name);
    SCOPED_TRACE(name + " with flags " + std::to_string(c.flags));
    BOOL opened = FALSE;
    ASSERT_TRUE(answers_in_time([&] {
      CFile file;
      opened = file.Open(name.c_str(), c.flags);
    })) << "the opening waited";
    EXPECT_EQ(opened != FALSE, c.opens);
  }
  EXPECT_TRUE(fs::is_fifo(path("pipe"))) << "the pipe is left as it was";
}

TEST_F(DocumentFileTest, DocumentFromANamedPipeIsRefusedWithTheUsualBox) {
  CDocument doc;
  BOOL opened = TRUE;
  ASSERT_TRUE(answers_in_time([&] { opened = doc.OnOpenDocument(path("pipe").c_str()); }))
      << "the opening waited";
  EXPECT_FALSE(opened);
  ASSERT_EQ(backend_.message_boxes().size(), 1u);
  EXPECT_EQ(backend_.message_boxes()[0].text, "无法打开文档“" + path("pipe") + "”。");
  EXPECT_TRUE(doc.OnOpenDocument(path("plain.qrv").c_str()));
  EXPECT_EQ(backend_.message_boxes().size(), 1u);
}

}  // namespace
