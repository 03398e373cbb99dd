#include "replay_frames.h"

#include <fstream>

// Each frame as its cells, then three bytes: the cursor shown, its row, its column.
void writeReplayFrames(const std::filesystem::path& path, const std::vector<ReplayFrame>& frames) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const ReplayFrame& frame : frames) {
    out.write(reinterpret_cast<const char*>(frame.cells.data()), kCellBufferSize);
    out.put(static_cast<char>(frame.cursorVisible));
    out.put(static_cast<char>(frame.cursorRow));
    out.put(static_cast<char>(frame.cursorColumn));
  }
}

std::vector<ReplayFrame> readReplayFrames(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<ReplayFrame> frames;
  ReplayFrame frame;
  while (in.read(reinterpret_cast<char*>(frame.cells.data()), kCellBufferSize)) {
    char cursor[3];
    if (!in.read(cursor, sizeof cursor)) break;
    frame.cursorVisible = cursor[0] != 0;
    frame.cursorRow = cursor[1];
    frame.cursorColumn = cursor[2];
    frames.push_back(frame);
  }
  return frames;
}
