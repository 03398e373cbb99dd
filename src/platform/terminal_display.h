#pragma once

#include "console/screen_display.h"
#include "platform/frame_renderer.h"

class Terminal;
class TerminalSession;

// Shows the text screen's frames at the top left of a terminal window, writing each frame's
// changes with one write.
class TerminalDisplay final : public ScreenDisplay {
 public:
  TerminalDisplay(Terminal& terminal, TerminalSession& session);

  // The first frame, and the first after the session asks for a redraw (a resize, a
  // resume), clears the window and draws every cell.
  void present(const ScreenFrame& frame) override;
  void ringBell() override;

 private:
  Terminal& terminal_;
  TerminalSession& session_;
  FrameRenderer renderer_;
};
