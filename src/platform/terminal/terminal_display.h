#pragma once

#include <string>

#include "console/screen_display.h"
#include "platform/render/frame_renderer.h"

class Terminal;
class TerminalSession;
struct WindowSize;

// Shows the text screen's frames at the top left of a terminal window, writing each frame's
// changes with one write. A window made smaller than the screen shows a notice instead, since
// the screen drawn there would wrap and scroll; the editor goes on taking keys, and the window
// made large enough again shows the screen whole.
class TerminalDisplay final : public ScreenDisplay {
 public:
  TerminalDisplay(Terminal& terminal, TerminalSession& session);

  // The first frame, and the first after the session asks for a redraw (a resize, a
  // resume), clears the window and draws every cell.
  void present(const ScreenFrame& frame) override;
  void ringBell() override;

 private:
  void showSmallWindowNotice(const WindowSize& size);

  Terminal& terminal_;
  TerminalSession& session_;
  FrameRenderer renderer_;
  bool windowFits_ = true;  // the program starts only in a window that fits
  std::string notice_;
};
