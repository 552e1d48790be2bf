// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the pty measurements: the least a full-screen terminal program can do. Raw mode,
// then a fixed 2 KB screen at start and again for every read of keys; 'q' or end of input quits.

#include <termios.h>
#include <unistd.h>

#include <string>

int main() {
  termios saved{};
  const bool tty = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (tty) {
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  }
  std::string screen = "\x1b[H";
  while (screen.size() < 2048) screen += static_cast<char>('A' + screen.size() % 26);
  if (write(STDOUT_FILENO, screen.data(), screen.size()) < 0) return 1;
  char keys[64];
  ssize_t n = 0;
  while ((n = read(STDIN_FILENO, keys, sizeof keys)) > 0 && keys[0] != 'q') {
    if (write(STDOUT_FILENO, screen.data(), screen.size()) < 0) break;
  }
  if (tty) tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
  return 0;
}
