// Start-up of the viewer on the wxWidgets backend: where the main window sits
// and how large the view's client area is, and what hiding a bar does to the
// next draw pass.
#include <fstream>
#include <sstream>

#include "shell_fixture.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST_F(ShellTest, StartPlacesFrameAtCornerWithViewClientOf500By250) {
  ASSERT_TRUE(start());
  ASSERT_NE(view(), nullptr);

  CRect frame_rect;
  frame()->GetWindowRect(&frame_rect);
  EXPECT_EQ(frame_rect.left, 0);
  EXPECT_EQ(frame_rect.top, 0);
  CRect client;
  view()->GetClientRect(&client);
  EXPECT_EQ(client.Width(), 500);
  EXPECT_EQ(client.Height(), 250);

  // What wxWidgets itself reports for the real windows.
  ASSERT_NE(wx_frame(), nullptr);
  EXPECT_EQ(wx_frame()->GetScreenPosition(), wxPoint(0, 0));
  EXPECT_TRUE(wx_frame()->IsShown());
  EXPECT_EQ(wx_view()->GetClientSize(), wxSize(500, 250));
  // The view, border and all, lies inside the frame, below the menu bar and
  // the toolbar.
  CRect view_rect;
  view()->GetWindowRect(&view_rect);
  EXPECT_GT(view_rect.top, 20);
  EXPECT_GE(view_rect.left, frame_rect.left);
  EXPECT_LE(view_rect.right, frame_rect.right);
  EXPECT_LE(view_rect.bottom, frame_rect.bottom);

  EXPECT_EQ(std::string(wx_frame()->GetTitle().utf8_str()), "无标题 - Quorvane");
  // The start-up asked for a paint of the view, and no box was shown.
  EXPECT_GT(view_paints_, 0);
  EXPECT_TRUE(box_texts().empty());
}

// Hiding a bar gives the view the bar's height, which no pass supports.
class BarHidingTest : public ShellTest, public ::testing::WithParamInterface<UINT> {};

TEST_P(BarHidingTest, NextPassShowsClientRegionThenUnsupportedBox) {
  ASSERT_TRUE(start());
  ASSERT_NE(view(), nullptr);
  const wxMenuItem* toggle = wx_frame()->GetMenuBar()->FindItem(platform::wx::wx_id_of(GetParam()));
  ASSERT_NE(toggle, nullptr);

  allow_paints_ = true;
  command(GetParam());
  CRect client;
  view()->GetClientRect(&client);
  EXPECT_EQ(client.Width(), 500);
  EXPECT_GT(client.Height(), 250);
  const std::string region = "Client region:origin:(0,0)w:500,h:" + std::to_string(client.Height());
  EXPECT_EQ(box_texts(), (std::vector<std::string>{region, "width and height not supported"}));
  // The pass stopped at the size test: nothing was computed or logged.
  EXPECT_EQ(read_file("draw_coordinates.txt"), "No input file yet\n");
  EXPECT_FALSE(std::filesystem::exists("log.txt"));

  // Showing the bar again gives the supported size back.
  allow_paints_ = false;
  command(GetParam());
  view()->GetClientRect(&client);
  EXPECT_EQ(client.Width(), 500);
  EXPECT_EQ(client.Height(), 250);
}

INSTANTIATE_TEST_SUITE_P(ToolbarAndStatusBar, BarHidingTest,
                         ::testing::Values(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR),
                         [](const ::testing::TestParamInfo<UINT>& p) {
                           return std::string(p.param == ID_VIEW_TOOLBAR ? "Toolbar" : "StatusBar");
                         });
