// The floor of a terminal round trip: a program that does nothing but answer each read of the
// terminal with one short write. In raw mode it draws ">" at the top left at start, then puts
// the last byte of every read there, until its input ends.
#include <termios.h>
#include <unistd.h>

#include <array>

namespace {

void writeAll(const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(STDOUT_FILENO, bytes, length);
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

}  // namespace

int main() {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) < 0) return 1;
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);

  std::array<char, 7> reply{'\x1b', '[', '1', ';', '1', 'H', '>'};
  writeAll(reply.data(), reply.size());
  std::array<char, 64> input;
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, input.data(), input.size());
    if (got <= 0) break;
    reply[6] = input[static_cast<std::size_t>(got) - 1];
    writeAll(reply.data(), reply.size());
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}
