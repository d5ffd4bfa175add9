// The viewer's documents on the wxWidgets backend: saving writes an empty
// file (asking first over one filled elsewhere), opening any file succeeds
// and repaints, New starts over, and the list of recent files is kept in the
// settings across starts.
#include <fstream>

#include "abbreviate_path.h"
#include "shell_fixture.h"

namespace {

using platform::wx::command_of;
using platform::wx::wx_id_of;

void write_file(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

// The text of recent-file entry n for path: the menu shows at most 30
// characters of a name (a longer one, as the temporary folder may give, is
// abbreviated).
std::string recent_entry(int n, const std::filesystem::path& path) {
  return "&" + std::to_string(n) + " " + platform::abbreviate_path(path.string(), 30);
}

}  // namespace

class DocumentTest : public ShellTest {
 protected:
  CDocument* document() const { return frame() ? frame()->GetActiveDocument() : nullptr; }
  std::string title() const { return utf8(wx_frame()->GetTitle()); }

  // Chooses path in the next file dialog and sends the command.
  void through_dialog(UINT id, const std::filesystem::path& path) {
    backend_->push_file_dialog_answer(path.string());
    command(id);
  }

  // The recent-file entries of the File menu, top to bottom: command and text.
  std::vector<std::pair<UINT, std::string>> recent_entries() const {
    std::vector<std::pair<UINT, std::string>> entries;
    const wxMenuItemList& items = wx_frame()->GetMenuBar()->GetMenu(0)->GetMenuItems();
    for (const wxMenuItem* item : items) {
      const UINT id = command_of(item->GetId());
      if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE16) {
        entries.emplace_back(id, utf8(item->GetItemLabel()));
      }
    }
    return entries;
  }
};

TEST_F(DocumentTest, SaveAndSaveAsWriteAnEmptyFile) {
  struct Case {
    const char* name;
    UINT command;
    const char* old_content;  // null: the file does not exist yet
  };
  const Case cases[] = {
      {"save, new file", ID_FILE_SAVE, nullptr},
      {"save, over a file with data", ID_FILE_SAVE, "earlier contents\n"},
      {"save as, new file", ID_FILE_SAVE_AS, nullptr},
      {"save as, over a file with data", ID_FILE_SAVE_AS, "\x01\x02 binary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(start());
    const std::filesystem::path target = scratch_ / "picture.qrv";
    std::filesystem::remove(target);
    if (c.old_content) write_file(target, c.old_content);
    through_dialog(c.command, target);
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
    EXPECT_EQ(document()->GetPathName().str(), target.string());
    EXPECT_EQ(title(), "picture.qrv - Quorvane");
    EXPECT_TRUE(box_texts().empty());
    stop();
  }
}

// Save of a named document asks for no name; it replaces at once a file that
// is empty or as the program saved it, and asks first about one that
// somebody else filled: No keeps it, Yes replaces it.
TEST_F(DocumentTest, SaveOverAFileFilledElsewhereAsksFirst) {
  struct Case {
    const char* name;
    const char* written_outside;  // after the program's own save; null: nothing
    int answer;                   // to the question, when one comes
    bool asked;
    bool kept;
  };
  const Case cases[] = {
      {"as the program saved it", nullptr, IDYES, false, false},
      {"emptied outside", "", IDYES, false, false},
      {"filled outside, No", "changed outside", IDNO, true, true},
      {"filled outside, Yes", "changed outside", IDYES, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(start());
    const std::filesystem::path target = scratch_ / "named.qrv";
    std::filesystem::remove(target);
    through_dialog(ID_FILE_SAVE_AS, target);
    if (c.written_outside) write_file(target, c.written_outside);
    const std::string before = c.written_outside ? c.written_outside : "";
    std::vector<UINT> asked;
    backend_->set_box_answerer([&](const platform::wx::WxBackend::RecordedBox& box) {
      asked.push_back(box.type);
      return c.answer;
    });
    command(ID_FILE_SAVE);  // no dialog answer queued: none may be asked for
    ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(asked[0] & MB_TYPEMASK, MB_YESNO);
      EXPECT_EQ(asked[0] & MB_DEFMASK, MB_DEFBUTTON2);  // No unless the user says Yes
      EXPECT_NE(box_texts().back().find("“named.qrv”中有不是本程序写入的内容"), std::string::npos);
    }
    EXPECT_EQ(std::filesystem::file_size(target), c.kept ? before.size() : 0u);
    EXPECT_EQ(title(), "named.qrv - Quorvane");
    stop();
  }
}

TEST_F(DocumentTest, OpenOfAnyFileSucceedsAndRepaints) {
  const std::pair<const char*, std::string> files[] = {
      {"empty.qrv", ""},
      {"notes.txt", "some text that is not a picture\n"},
      {"noise.bin", std::string("\x00\xff\x10 binary\x00", 10)},
  };
  ASSERT_TRUE(start());
  for (const auto& f : files) {
    SCOPED_TRACE(f.first);
    const std::filesystem::path path = scratch_ / f.first;
    write_file(path, f.second);
    const int paints_before = view_paints_;
    through_dialog(ID_FILE_OPEN, path);
    EXPECT_EQ(document()->GetPathName().str(), path.string());
    EXPECT_EQ(title(), std::string(f.first) + " - Quorvane");
    EXPECT_GT(view_paints_, paints_before);  // the image is drawn again
    // Nothing is read, nothing is changed.
    EXPECT_EQ(std::filesystem::file_size(path), f.second.size());
  }
  EXPECT_TRUE(box_texts().empty());

  // File New starts an untitled document in the same frame and view.
  CView* same_view = view();
  const int paints_before = view_paints_;
  command(ID_FILE_NEW);
  EXPECT_EQ(view(), same_view);
  EXPECT_TRUE(document()->GetPathName().IsEmpty());
  EXPECT_EQ(title(), "无标题 - Quorvane");
  EXPECT_GT(view_paints_, paints_before);
}

TEST_F(DocumentTest, RecentFilesAreKeptAcrossStarts) {
  const std::filesystem::path a = scratch_ / "a.qrv";
  const std::filesystem::path b = scratch_ / "b.qrv";
  write_file(a, "");
  write_file(b, "");

  // First start: the menu holds the grayed placeholder; a opens from the
  // command line, b through File Open.
  ASSERT_TRUE(start());
  EXPECT_EQ(recent_entries(), (std::vector<std::pair<UINT, std::string>>{{57616, "最近文件"}}));
  stop();
  ASSERT_TRUE(start({a.string()}));
  through_dialog(ID_FILE_OPEN, b);
  stop();

  // The settings hold the list under the registry key's name.
  const std::filesystem::path settings =
      scratch_ / "config" / "Local AppWizard-Generated Applications" / "Quorvane.ini";
  ASSERT_TRUE(std::filesystem::exists(settings));

  // Second start: the list is back, newest first, and its entries work.
  ASSERT_TRUE(start());
  EXPECT_EQ(recent_entries(), (std::vector<std::pair<UINT, std::string>>{
                                  {57616, recent_entry(1, b)}, {57617, recent_entry(2, a)}}));
  wxMenu* file_menu = wx_frame()->GetMenuBar()->GetMenu(0);
  file_menu->UpdateUI(wx_frame());
  ASSERT_NE(file_menu->FindItem(wx_id_of(57617)), nullptr);
  EXPECT_TRUE(file_menu->FindItem(wx_id_of(57617))->IsEnabled());
  command(57617);
  EXPECT_EQ(document()->GetPathName().str(), a.string());
  EXPECT_EQ(recent_entries().front().second, recent_entry(1, a));
}

TEST_F(DocumentTest, RecentFileListKeepsFourNewest) {
  ASSERT_TRUE(start());
  std::vector<std::filesystem::path> files;
  for (int i = 1; i <= 5; ++i) {
    files.push_back(scratch_ / ("f" + std::to_string(i) + ".qrv"));
    write_file(files.back(), "");
    through_dialog(ID_FILE_OPEN, files.back());
  }
  stop();
  ASSERT_TRUE(start());
  const auto entries = recent_entries();
  ASSERT_EQ(entries.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[i].first, 57616 + i);
    EXPECT_EQ(entries[i].second, recent_entry(static_cast<int>(i) + 1, files[4 - i]));
  }
}

TEST_F(DocumentTest, RecentFileThatIsGoneIsReportedAndDropped) {
  const std::filesystem::path gone = scratch_ / "gone.qrv";
  write_file(gone, "");
  ASSERT_TRUE(start({gone.string()}));
  std::filesystem::remove(gone);
  command(57616);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_NE(box_texts()[0].find(gone.string()), std::string::npos);
  EXPECT_EQ(recent_entries(), (std::vector<std::pair<UINT, std::string>>{{57616, "最近文件"}}));
  // The document shown before stays.
  EXPECT_EQ(document()->GetPathName().str(), gone.string());
}
