// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/printer.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tarbelo::terminal {
namespace {

TEST(Printer, APrinterThatTakesNoBytesTimesOutInsteadOfHoldingTheRun) {
  signal(SIGPIPE, SIG_IGN);
  char directory[] = "/tmp/tarbelo-printer-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  const std::string command = std::string(directory) + "/lp";
  std::ofstream(command) << "#!/bin/sh\nexec sleep 3\n";  // never reads its input
  chmod(command.c_str(), 0700);
  {
    Printer printer(command, 100);
    const std::string line = std::string(78, '#') + "\r\n";
    screen::PrinterStatus status = screen::PrinterStatus::Ok;
    // Far more than a pipe holds.
    for (int i = 0; i < 20000 && status == screen::PrinterStatus::Ok; ++i)
      status = printer.Write(line);
    EXPECT_EQ(status, screen::PrinterStatus::NotReady);
  }
  std::remove(command.c_str());
  rmdir(directory);
}

}  // namespace
}  // namespace tarbelo::terminal
