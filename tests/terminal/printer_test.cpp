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

// A directory holding a stand-in for the spooler's `lp`, made of a shell script.
class FakeSpooler {
 public:
  explicit FakeSpooler(const char* script) {
    signal(SIGPIPE, SIG_IGN);
    char directory[] = "/tmp/tarbelo-printer-XXXXXX";
    EXPECT_NE(mkdtemp(directory), nullptr);
    directory_ = directory;
    command_ = directory_ + "/lp";
    std::ofstream(command_) << "#!/bin/sh\n" << script << "\n";
    chmod(command_.c_str(), 0700);
  }
  ~FakeSpooler() {
    std::remove(command_.c_str());
    rmdir(directory_.c_str());
  }
  const std::string& Command() const { return command_; }

 private:
  std::string directory_;
  std::string command_;
};

const std::string kLine = std::string(78, '#') + "\r\n";

TEST(Printer, APrinterThatTakesNoBytesTimesOutInsteadOfHoldingTheRun) {
  const FakeSpooler spooler("exec sleep 3");  // never reads its input
  Printer printer(spooler.Command(), 100);
  screen::PrinterStatus status = screen::PrinterStatus::Ok;
  // Far more than a pipe holds.
  for (int i = 0; i < 20000 && status == screen::PrinterStatus::Ok; ++i)
    status = printer.Write(kLine);
  EXPECT_EQ(status, screen::PrinterStatus::NotReady);
}

TEST(Printer, APrinterThatKeepsReadingSlowlyIsWaitedFor) {
  // 512 bytes every tenth of a second: a whole page of the pipe comes free only every 0.8 s,
  // far beyond the patience, but the printer takes bytes all along. It stops after 3 s.
  const FakeSpooler spooler(
      "i=0; while [ $i -lt 30 ] && [ \"$(dd bs=512 count=1 2>/dev/null | wc -c)\" -gt 0 ]; do "
      "sleep 0.1; i=$((i+1)); done");
  Printer printer(spooler.Command(), 300);
  // What a pipe holds, and a page more.
  constexpr int kLines = (65536 + 4608) / 80;
  screen::PrinterStatus status = screen::PrinterStatus::Ok;
  int line = 0;
  for (; line < kLines && status == screen::PrinterStatus::Ok; ++line)
    status = printer.Write(kLine);
  EXPECT_EQ(status, screen::PrinterStatus::Ok) << "given up at line " << line;
}

}  // namespace
}  // namespace tarbelo::terminal
