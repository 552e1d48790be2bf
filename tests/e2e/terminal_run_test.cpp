// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a pseudo-terminal: what the screen shows, how keys move through the issue,
// and that the terminal always comes back as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "e2e/pty_session.hpp"

namespace tarbelo::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kF1 = "\x1bOP";
constexpr std::string_view kF2 = "\x1bOQ";
constexpr std::string_view kF3 = "\x1bOR";
constexpr std::string_view kF10 = "\x1b[21~";
constexpr std::string_view kEscape = "\x1b";
constexpr std::string_view kCtrlZ = "\x1a";

// Each block is a multi-byte UTF-8 character, so Row's re-encoding has to round-trip for
// RowContains to find it.
constexpr std::string_view kBannerBlock = "▓";
constexpr std::string_view kSubtitle = "Revista Electrónica Anarquista";

using Picture = std::array<std::string, 25>;

// Always 25 rows, matching the session's default size; a picture is compared whole, row by row.
Picture Snapshot(const PtySession& session) {
  Picture picture;
  for (int row = 1; row <= 25; ++row) picture[static_cast<std::size_t>(row - 1)] = session.Row(row);
  return picture;
}

bool Shows(const PtySession& session, const Picture& picture) {
  return Snapshot(session) == picture;
}

// The title's picture is complete once its last line is there.
void WaitForTitle(PtySession& session) {
  // A fatal assertion inside a helper returns only from the helper; the calling test carries on
  // after a failure.
  ASSERT_TRUE(session.WaitForRow(23, kSubtitle)) << "the title never showed";
}

// Both checks use EXPECT, so a failed settings check still reports on the cursor.
void ExpectTerminalHandedBack(const PtySession& session) {
  EXPECT_TRUE(SameSettings(session.Settings(), session.SettingsAtStart()))
      << "before: " << DescribeSettings(session.SettingsAtStart())
      << "\nafter:  " << DescribeSettings(session.Settings());
  EXPECT_TRUE(session.CursorVisible());
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length. For example, 0xC3 >> 5 is 6, which means 2 bytes, and 0xE2
    // >> 4 is 0xE, which means 3. Each following byte must have 10 as its top bits.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

TEST(TitleScreen, ShowsBannerNumberAndSubtitleWithTheCursorHidden) {
  PtySession session;
  WaitForTitle(session);
  // The rows above the banner are empty, and row 10 is the empty gap between its two halves.
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(session.Row(row), "") << "row " << row;
  for (int row : {5, 6, 7, 8, 9, 11, 12, 13, 14, 15}) {
    EXPECT_TRUE(session.RowContains(row, kBannerBlock))
        << "row " << row << ": " << session.Row(row);
  }
  EXPECT_EQ(session.Row(10), "");
  EXPECT_TRUE(session.RowContains(18, "Nº 1")) << session.Row(18);
  EXPECT_FALSE(session.CursorVisible());

  const termios raw = session.Settings();
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u) << "keys must come one by one, unechoed";
  // ISIG stays on while VINTR and VQUIT are disabled, so only Ctrl+Z still makes a signal.
  EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl+Z must still suspend";
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u) << "Ctrl+S, Ctrl+Q and Enter must arrive as they are";
  EXPECT_EQ(raw.c_cc[VINTR], _POSIX_VDISABLE);
  EXPECT_EQ(raw.c_cc[VQUIT], _POSIX_VDISABLE);
}

// An empty `page` is always found, since find("") returns 0, so on the menu only `shown` is
// checked.
struct WalkStep {
  const char* label;
  std::string_view keys;
  int row;
  std::string_view shown;
  std::string_view page;  // the page number of a chapter page, empty elsewhere
};

TEST(KeyWalk, FunctionKeysAndEscapeMoveThroughMenuAndChapterPages) {
  const WalkStep kWalk[] = {
      {"a key ends the title; the menu ignores it", " ", 8, "Opciones:", ""},
      {"F1 opens chapter 1", kF1, 7, "Capítulo Nº1 : Editorial", "(1)"},
      {"Escape turns the page", kEscape, 7, "Capítulo Nº1 : Editorial", "(2)"},
      {"F2 goes back a page", kF2, 7, "Capítulo Nº1 : Editorial", "(1)"},
      {"F1 goes on", kF1, 7, "Capítulo Nº1 : Editorial", "(2)"},
      {"F3 returns to the menu from a later page", kF3, 8, "Opciones:", ""},
      {"F2 opens chapter 2", kF2, 7, "Capítulo Nº2", "(1)"},
      {"F2 returns to the menu from a first page", kF2, 8, "Opciones:", ""},
      {"F3 opens chapter 3", kF3, 7, "Capítulo Nº3", "(1)"},
      {"back to the menu", kF2, 8, "Opciones:", ""},
      {"Ctrl+C and Ctrl+\\ stop nothing; F4 opens chapter 4", std::string_view("\x03\x1c\x1bOS"), 7,
       "Capítulo Nº4", "(1)"},
  };
  PtySession session;
  WaitForTitle(session);
  // The steps share one session and each starts from the previous screen; an ASSERT stops the walk
  // at the first failure, because later steps would start from the wrong page.
  for (const WalkStep& step : kWalk) {
    SCOPED_TRACE(step.label);
    session.Send(step.keys);
    const bool shown = session.PumpUntil([&] {
      // Both texts must be on the same row at once: after Escape, row 7 must show the chapter
      // title and "(2)".
      return session.RowContains(step.row, step.shown) && session.RowContains(step.row, step.page);
    });
    ASSERT_TRUE(shown) << "row " << step.row << ": " << session.Row(step.row);
  }
  EXPECT_FALSE(session.CursorVisible());
}

TEST(RunEnd, AcknowledgementsEndTheRunAfterSixSecondsAndHandTheTerminalBack) {
  PtySession session;
  WaitForTitle(session);
  session.Send(" ");
  ASSERT_TRUE(session.WaitForRow(8, "Opciones:"));
  session.Send(kF10);
  ASSERT_TRUE(session.PumpUntil([&] {
    // Any row counts, so this waits for the acknowledgements wherever they appear.
    for (int row = 1; row <= 25; ++row) {
      if (session.RowContains(row, "Agradecimientos")) return true;
    }
    return false;
  }));
  // Timing starts once the text is seen, which is after it was drawn, so the measured time is a
  // little short; 5500 ms leaves room for that against six seconds.
  const auto shown_at = std::chrono::steady_clock::now();
  // Longer than the default 15 s patience, leaving room beyond the six seconds on a busy machine.
  const auto status = session.WaitExit(30s);
  ASSERT_TRUE(status.has_value()) << "the run did not end by itself";
  EXPECT_GE(std::chrono::steady_clock::now() - shown_at, 5500ms) << "ended before its six seconds";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  ExpectTerminalHandedBack(session);
  // The cursor ends on row 20, column 1.
  EXPECT_EQ(session.CursorRow(), 20);
  EXPECT_EQ(session.CursorColumn(), 1);
  EXPECT_TRUE(session.RowContains(8, "Agradecimientos")) << "the last picture stays";
}

TEST(RunEnd, InterruptsTypedAheadOfTheEndDoNotKillTheRunAfterItsHandBack) {
  PtySession session;
  WaitForTitle(session);
  session.Send(" ");
  ASSERT_TRUE(session.WaitForRow(8, "Opciones:"));
  session.Send(kF10);
  ASSERT_TRUE(session.WaitForRow(8, "Agradecimientos"));
  // Ctrl+C and Ctrl+\ without a pause, as fast as the terminal takes them: the first ends the
  // acknowledgements, and the rest keeps coming while the settings that make them signals are
  // back and the run is on its way out.
  std::atomic<bool> typing{true};
  // The typist retries as fast as TypeAhead lets it, yielding whenever the input queue is full,
  // until the main thread stops it.
  std::thread typist([&] {
    // 1024 interrupt keys per attempt.
    const std::string typed = std::string(512, '\x03') + std::string(512, '\x1c');
    while (typing.load()) {
      if (session.TypeAhead(typed) == 0) std::this_thread::yield();
    }
  });
  const auto status = session.WaitExit(10s);
  typing.store(false);
  // The join comes before any ASSERT, since a fatal failure would return with the thread still
  // joinable, and std::thread's destructor would end the process.
  typist.join();
  ASSERT_TRUE(status.has_value()) << "the run did not end";
  // The message, and with it WTERMSIG, is evaluated only when the assertion fails.
  ASSERT_TRUE(WIFEXITED(*status)) << "killed by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  // Not the cursor: each interrupt the terminal makes of a key also throws away the output it
  // still holds, the hand-back's bytes among them.
  EXPECT_TRUE(SameSettings(session.Settings(), session.SettingsAtStart()))
      << "before: " << DescribeSettings(session.SettingsAtStart())
      << "\nafter:  " << DescribeSettings(session.Settings());
}

TEST(RunEnd, TerminatingAndCrashSignalsRestoreTheTerminalThenTakeTheirCourse) {
  struct Case {
    const char* label;
    int signal;
  };
  const Case kCases[] = {{"SIGTERM", SIGTERM},
                         {"SIGHUP", SIGHUP},
                         {"SIGINT", SIGINT},
                         {"SIGUSR1", SIGUSR1},
                         {"SIGUSR2", SIGUSR2},
                         {"SIGALRM", SIGALRM},
                         {"SIGVTALRM", SIGVTALRM},
                         {"SIGPROF", SIGPROF},
                         {"SIGXCPU", SIGXCPU},
                         {"SIGPWR", SIGPWR},
                         {"SIGIO", SIGIO},
                         {"SIGSTKFLT", SIGSTKFLT},
                         {"SIGSYS", SIGSYS},
                         {"SIGTRAP", SIGTRAP},
                         {"the first real-time signal", SIGRTMIN},
                         {"SIGSEGV: the emergency restore", SIGSEGV},
                         {"SIGABRT: the emergency restore", SIGABRT}};
  // Each signal gets a fresh session, so one case's ending cannot affect the next. The signal goes
  // straight to the program, and the wait status must show the same signal.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    PtySession session;
    WaitForTitle(session);
    kill(session.ProgramPid(), c.signal);
    const auto status = session.WaitExit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFSIGNALED(*status)) << "the parent should see the signal";
    EXPECT_EQ(WTERMSIG(*status), c.signal);
    ExpectTerminalHandedBack(session);
  }
}

TEST(WindowSize, ResizeRedrawsEverythingAndSmallWindowsGetANotice) {
  PtySession session;
  WaitForTitle(session);
  const Picture title = Snapshot(session);

  // At 60×20 the notice is expected on row 20, the new last row.
  session.Resize(20, 60);
  EXPECT_TRUE(session.WaitForRow(20, "Amplía la ventana a 80x25 (ahora mide 60x20)"))
      << session.Row(20);

  session.Resize(25, 80);
  // The whole screen must match the title snapshot taken before the resize.
  EXPECT_TRUE(session.PumpUntil([&] { return Shows(session, title); }))
      << "row 5 now: " << session.Row(5) << "\nrow 20 now: " << session.Row(20);
}

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  // The search restarts one byte after each match, so overlapping matches count: "aa" occurs twice
  // in "aaa".
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

TEST(Suspend, CtrlZHandsTheTerminalBackAndResumingRedraws) {
  PtySession session;
  WaitForTitle(session);
  const Picture title = Snapshot(session);

  session.Send(kCtrlZ);
  ASSERT_TRUE(session.WaitStopped()) << "Ctrl+Z did not stop the program";
  // The cursor bytes may trail the 'S' report, so this pumps up to 2 s for them; the result is
  // left to ExpectTerminalHandedBack.
  session.PumpUntil([&] { return session.CursorVisible(); }, 2s);
  ExpectTerminalHandedBack(session);

  // Wiping libvterm's screen means the title can only show again if the program repaints all of
  // it; these bytes never enter the transcript.
  session.ShowOther("\x1b[H\x1b[2J[1]+  Stopped   tarbelo\r\n$ fg\r\n");  // the shell meanwhile
  // Later counts cover only what the program wrote after resuming.
  const std::size_t stopped_at = session.Transcript().size();
  session.Continue();
  EXPECT_TRUE(session.PumpUntil([&] { return Shows(session, title) && !session.CursorVisible(); }));
  // Pumping a little longer lets a second, late redraw show up in the counts.
  session.PumpFor(300ms);
  const std::string_view resumed = std::string_view(session.Transcript()).substr(stopped_at);
  EXPECT_EQ(Count(resumed, "\x1b[?25l"), 1u) << "the terminal is taken over once per return";
  EXPECT_EQ(Count(resumed, "\x1b[40m"), 1u) << "and the picture drawn once";
  const termios raw = session.Settings();
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u) << "raw again after resuming";

  session.Send(" ");
  EXPECT_TRUE(session.WaitForRow(8, "Opciones:")) << "keys still arrive after resuming";
}

SessionOptions KittyTerminal(std::string path = {}) {
  // An empty path keeps the runner's PATH.
  SessionOptions options;
  options.kitty_terminal = true;
  options.path = std::move(path);
  return options;
}

TEST(KittyKeyboard, FlagsArePushedOnceAnsweredAndPoppedWheneverTheTerminalIsHandedBack) {
  constexpr std::string_view kPush = "\x1b[>11u";
  constexpr std::string_view kPop = "\x1b[<1u";
  PtySession session(KittyTerminal());
  WaitForTitle(session);
  // The flags are pushed exactly once on start.
  ASSERT_TRUE(session.PumpUntil([&] { return Count(session.Transcript(), kPush) == 1; }));

  // Keys now come as the protocol reports them, releases included.
  session.Send("\x1b[32u\x1b[32;1:3u");  // Space
  ASSERT_TRUE(session.WaitForRow(8, "Opciones:"));
  session.Send("\x1b[P\x1b[1;1:3P");  // F1
  ASSERT_TRUE(session.PumpUntil(
      [&] { return session.RowContains(7, "Nº1") && session.RowContains(7, "(1)"); }));
  session.Send("\x1b[27u\x1b[27;1:3u");  // Escape
  ASSERT_TRUE(session.WaitForRow(7, "(2)"));

  // Ctrl+Z comes as a key too, and still suspends.
  session.Send("\x1b[122;5u");
  ASSERT_TRUE(session.WaitStopped());
  session.PumpUntil([&] { return Count(session.Transcript(), kPop) == 1; }, 2s);
  EXPECT_EQ(Count(session.Transcript(), kPop), 1u) << "popped before stopping";
  ExpectTerminalHandedBack(session);
  // Sent while the program is stopped; it waits in the terminal's input queue and is read after
  // Continue.
  session.Send("\x1b[122;5:3u");
  session.Continue();
  EXPECT_TRUE(session.PumpUntil([&] { return Count(session.Transcript(), kPush) == 2; }))
      << "pushed again";

  kill(session.ProgramPid(), SIGTERM);
  ASSERT_TRUE(session.WaitExit().has_value());
  // After SIGTERM, every push must have its matching pop.
  EXPECT_EQ(Count(session.Transcript(), kPop), Count(session.Transcript(), kPush));
  ExpectTerminalHandedBack(session);
}

TEST(Hangup, ALostTerminalEndsTheRunAtOnceAndInOrder) {
  // With SIGHUP ignored (nohup) the program learns of the hangup from the terminal itself.
  struct Case {
    const char* label;
    bool to_the_acknowledgements;
  };
  const Case kCases[] = {{"waiting for a key on the title", false},
                         {"in the six seconds of the acknowledgements", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    SessionOptions options;
    // Without this, the hangup's SIGHUP would end the program on its default action, and the test
    // would check nothing of the terminal itself.
    options.ignore_hangup = true;
    PtySession session(options);
    WaitForTitle(session);
    if (c.to_the_acknowledgements) {
      session.Send(" ");
      ASSERT_TRUE(session.WaitForRow(8, "Opciones:"));
      session.Send(kF10);
      ASSERT_TRUE(session.WaitForRow(8, "Agradecimientos"));
    }
    session.HangUp();
    const auto hung_up_at = std::chrono::steady_clock::now();
    const auto status = session.WaitExit();
    ASSERT_TRUE(status.has_value()) << "still running on a dead terminal";
    // Under 3 s from the hangup, although the acknowledgements would last six seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - hung_up_at, 3s) << "the run waited on";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
  }
}

// A directory for the program's PATH, holding a stand-in for the spooler's `lp` or nothing.
class PrinterDirectory {
 public:
  explicit PrinterDirectory(bool with_spooler) {
    char name[] = "/tmp/tarbelo-e2e-print-XXXXXX";
    // mkdtemp fills in the XXXXXX in place; the directory is created with only the owner's access.
    directory_ = mkdtemp(name);
    printed_ = directory_ + "/printed.txt";
    if (with_spooler) {
      const std::string script = directory_ + "/lp";
      // The script copies its standard input into printed.txt, whose path is quoted inside it.
      std::ofstream(script) << "#!/bin/sh\nexec cat > '" << printed_ << "'\n";
      chmod(script.c_str(), 0700);
    }
  }
  // Removing an lp that was never written only fails quietly, so one destructor serves both kinds
  // of directory.
  ~PrinterDirectory() {
    std::remove((directory_ + "/lp").c_str());
    std::remove(printed_.c_str());
    rmdir(directory_.c_str());
  }
  std::string Path(bool with_system) const {
    // Without the system directories nothing but this directory is searched; with them, this
    // directory comes first, so its lp is found before any system one.
    return with_system ? directory_ + ":/usr/bin:/bin" : directory_;
  }
  std::string Printed() const {
    // A file that does not exist yet reads as empty, so polling it while pumping works before the
    // script has run.
    std::ifstream file(printed_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }

 private:
  std::string directory_;
  std::string printed_;
};

constexpr std::string_view kCtrlPrintScreen = "\x1b[57361;5u";  // as the kitty protocol reports it

TEST(PrinterEcho, PrintedTextGoesToTheSpoolerAsUtf8) {
  const PrinterDirectory directory(true);
  PtySession session(KittyTerminal(directory.Path(true)));
  WaitForTitle(session);
  session.Send("\x1b[32u");  // Space: the menu
  ASSERT_TRUE(session.WaitForRow(8, "Opciones:"));
  // Sent before F1, so the page that F1 opens is the one echoed to the printer.
  session.Send(kCtrlPrintScreen);
  session.Send("\x1b[P");  // F1: chapter 1, page 1, echoed as it is printed
  ASSERT_TRUE(session.WaitForRow(7, "Nº1"));
  // The file is re-read on every check while the terminal keeps being pumped.
  const bool printed = session.PumpUntil([&] {
    return directory.Printed().find("Tienes delante, en la pantalla") != std::string::npos;
  });
  EXPECT_TRUE(printed) << directory.Printed();
  EXPECT_TRUE(IsValidUtf8(directory.Printed()));
  EXPECT_NE(directory.Printed().find("\r\n"), std::string::npos) << "lines end in CR LF";
}

TEST(PrinterEcho, NoSpoolerStopsTheRunWithDeviceTimeout) {
  const PrinterDirectory directory(false);
  // PATH holds only the empty directory, so no lp can be found.
  PtySession session(KittyTerminal(directory.Path(false)));
  WaitForTitle(session);
  session.Send("\x1b[32u");
  ASSERT_TRUE(session.WaitForRow(8, "Opciones:"));
  session.Send(kCtrlPrintScreen);
  session.Send("\x1b[P");
  const bool reported = session.PumpUntil([&] {
    for (int row = 1; row <= 25; ++row) {
      if (session.RowContains(row, "Device timeout in module TARBELO")) return true;
    }
    return false;
  });
  ASSERT_TRUE(reported);
  session.PumpFor(1500ms);  // the report ignores keys for a moment; leave room for a slow machine
  session.Send("\x1b[32u");
  const auto status = session.WaitExit();
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);  // a run that ends on an error report failed
  ExpectTerminalHandedBack(session);
}

// The program with no terminal at all, its output going to a file: how it ended, and the file.
struct FileRun {
  std::optional<int> status;
  std::string transcript;
};

FileRun RunIntoFile(std::optional<std::string_view> input, std::chrono::milliseconds patience) {
  char path[] = "/tmp/tarbelo-e2e-XXXXXX";
  // mkstemp only reserves a name; RunRedirected reopens the file and truncates it.
  const int fd = mkstemp(path);
  if (fd < 0) {
    ADD_FAILURE() << "no temporary file for the output";
    // A FileRun with no status, which the test's first assertion reports as a run that did not
    // end.
    return {};
  }
  close(fd);
  FileRun run;
  run.status = RunRedirected(input, path, patience);
  std::ifstream file(path, std::ios::binary);
  run.transcript.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  std::remove(path);
  return run;
}

TEST(Redirected, PipedInputAndFileOutputRunToTheEndAlone) {
  // Two Escape bytes are the only keys; once they are read, standard input is at end-of-file.
  const auto [status, transcript] = RunIntoFile("\x1b\x1b", 30s);

  ASSERT_TRUE(status.has_value()) << "did not end by itself";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  // The file must hold no escape byte at all.
  EXPECT_EQ(transcript.find('\x1b'), std::string::npos) << "no escape sequences in a file";
  EXPECT_TRUE(IsValidUtf8(transcript));
  // Title, menu, then the two Escapes: chapter 1, pages 1 and 2.
  for (const std::string_view text : {kSubtitle, std::string_view("Opciones:"),
                                      std::string_view("Tienes delante, en la pantalla"),
                                      std::string_view("que se publicó en El Libertario")}) {
    EXPECT_NE(transcript.find(text), std::string::npos) << text;
  }
}

TEST(Redirected, ClosedInputEndsTheRunLikeAnEmptyOne) {
  // Nothing may take the place of a closed standard input and be read as keys.
  const auto [status, transcript] = RunIntoFile(std::nullopt, 10s);

  ASSERT_TRUE(status.has_value()) << "did not end by itself";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  // The title must still be written before the run ends.
  EXPECT_NE(transcript.find(kSubtitle), std::string::npos);
}

}  // namespace
}  // namespace tarbelo::e2e
