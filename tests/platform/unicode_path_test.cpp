// Documents whose names are outside ASCII: opened, created and titled by the
// name the program holds (UTF-8 on Windows, where the system is asked in
// UTF-16), checked against the file system through std::filesystem, which
// converts on its own.
#include <filesystem>
#include <fstream>
#include <string>

#include "afx_doc.h"
#include "headless_fixture.h"
#include "scratch_folder.h"
#include "system_path.h"

namespace {

namespace fs = std::filesystem;

class UnicodePathTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dir_ = test_support::make_scratch_folder("unicode_path_");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    HeadlessTest::TearDown();
  }
  // The layer's path of name (UTF-8) inside the test's folder.
  std::string path(const std::string& name) const {
    return dir_.u8string() + platform::kPathSeparators[0] + name;
  }
  fs::path system_path(const std::string& name) const { return dir_ / fs::u8path(name); }

  fs::path dir_;
};

// Chinese with a space, accented Latin, and a character outside the BMP
// (a surrogate pair in UTF-16).
const char* const kNames[] = {"数据 一.txt", "café.txt", "emoji \xF0\x9F\x98\x80.txt"};

TEST_F(UnicodePathTest, ADocumentIsCreatedAndOpenedUnderItsOwnName) {
  for (const char* name : kNames) {
    CFile created;
    ASSERT_TRUE(created.Open(path(name).c_str(), CFile::modeCreate | CFile::modeWrite)) << name;
    ASSERT_TRUE(created.Write("x", 1));
    created.Close();
    EXPECT_TRUE(fs::exists(system_path(name))) << name;
    EXPECT_EQ(fs::file_size(system_path(name)), 1u) << name;

    CFile opened;
    EXPECT_TRUE(opened.Open(path(name).c_str(), CFile::modeRead)) << name;
    // The title is the name alone, whichever separator the system uses.
    CDocument document;
    document.SetPathName(path(name).c_str(), FALSE);
    EXPECT_EQ(document.GetTitle().str(), name);
  }
  // Exactly those names, and no file under a name of another code page.
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, std::size(kNames));
}

TEST_F(UnicodePathTest, AFolderOutsideAsciiHoldsDocumentsToo) {
  fs::create_directory(system_path("中文 目录"));
  std::ofstream(system_path("中文 目录/数据 一.txt")) << "something";
  const std::string inside =
      path("中文 目录") + platform::kPathSeparators[0] + "数据 一.txt";
  CFile opened;
  EXPECT_TRUE(opened.Open(inside.c_str(), CFile::modeRead));
  char read[9] = {};
  EXPECT_EQ(opened.Read(read, 9), 9u);
  EXPECT_EQ(std::string(read, 9), "something");
  // A relative name is made absolute against the working folder by its
  // characters, not by a code page's reading of its bytes.
  const fs::path before = fs::current_path();
  fs::current_path(system_path("中文 目录"));
  const std::string absolute = platform::absolute_path("数据 一.txt");
  fs::current_path(before);
  EXPECT_TRUE(fs::equivalent(fs::u8path(absolute), system_path("中文 目录/数据 一.txt")))
      << absolute;
}

}  // namespace
