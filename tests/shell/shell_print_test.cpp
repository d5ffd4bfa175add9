// Print preview of the view on the wxWidgets backend: the page is drawn by
// one draw pass of the view, then the preview window opens and shows it as
// often as it repaints, without another pass; its texts are the program's
// language, and the main window works again once it is closed. The toolbar is
// hidden first, so that the pass stops at its size test instead of running
// for minutes; its two boxes show that the page went through the pass.
#include <wx/button.h>
#include <wx/print.h>
#include <wx/statusbr.h>

#include "shell_fixture.h"

TEST_F(ShellTest, PrintPreviewOpensAndDrawsThePageThroughThePass) {
  ASSERT_TRUE(start());
  command(ID_VIEW_TOOLBAR);
  CRect client;
  view()->GetClientRect(&client);
  ASSERT_NE(client.Height(), 250);

  command(ID_FILE_PRINT_PREVIEW);
  wxPreviewFrame* preview = nullptr;
  for (wxWindow* w : wxTopLevelWindows) {
    if (auto* p = dynamic_cast<wxPreviewFrame*>(w)) preview = p;
  }
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(std::string(preview->GetTitle().utf8_str()), "打印预览");
  for (int i = 0; i < 20 && box_texts().empty(); ++i) settle();
  const std::string region = "Client region:origin:(0,0)w:500,h:" + std::to_string(client.Height());
  preview->Refresh();
  preview->Update();
  settle();
  EXPECT_EQ(box_texts(), (std::vector<std::string>{region, "width and height not supported"}))
      << "one pass for the page, however often the preview repaints";
  ASSERT_NE(preview->GetStatusBar(), nullptr);
  EXPECT_EQ(std::string(preview->GetStatusBar()->GetStatusText().utf8_str()), "第 1 页，共 1 页");
  auto* close = dynamic_cast<wxButton*>(preview->FindWindow(wxID_PREVIEW_CLOSE));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(std::string(close->GetLabel().utf8_str()), "关闭");
  EXPECT_FALSE(wx_frame()->IsEnabled()) << "the preview keeps the main window disabled";
  preview->Close(true);
  settle();
  EXPECT_TRUE(wx_frame()->IsEnabled()) << "the main window works again after the preview";
}
