// Print preview of the view on the wxWidgets backend: the preview window
// opens and its page is drawn by the view's draw pass. The toolbar is hidden
// first, so that the pass stops at its size test instead of running for
// minutes; its two boxes show that the page went through the pass.
#include <wx/print.h>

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
  ASSERT_GE(box_texts().size(), 2u);
  EXPECT_EQ(box_texts()[0], region);
  EXPECT_EQ(box_texts()[1], "width and height not supported");
  preview->Close(true);
  settle();
}
