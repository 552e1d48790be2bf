// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the real program on a pseudo-terminal side by side with a floor program that only
// writes a fixed 2 KB screen per key: start-up, key to complete frame, lone Escape, bytes per page
// flip, idle CPU and wake-ups, and memory. Run by hand:
//   pty_measure ./build/tarbelo ./build/bench/pty_floor

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration;

constexpr std::string_view kF1 = "\x1bOP";
constexpr std::string_view kF2 = "\x1bOQ";
constexpr std::string_view kEscape = "\x1b";
constexpr int kFlips = 200;
constexpr int kEscapes = 30;
constexpr int kLongRunFlips = 10000;
constexpr int kIdleSeconds = 10;

double Ms(Clock::duration d) {
  return duration<double, std::milli>(d).count();
}

struct ProcessFigures {
  double cpu_seconds = 0;
  long voluntary_switches = 0;
  long involuntary_switches = 0;
  long rss_kib = 0;
  long peak_rss_kib = 0;
  // RSS counts every page of the shared C library that is mapped in, though all processes share
  // them; the proportional share and the pages of this process alone tell its own cost.
  long pss_kib = 0;
  long private_kib = 0;
};

ProcessFigures ReadFigures(pid_t pid) {
  ProcessFigures figures;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
  if (FILE* file = std::fopen(path, "r")) {
    char text[1024] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = 0;
    // Fields after the command name in parentheses: state is field 3, utime 14, stime 15.
    const char* rest = std::strrchr(text, ')');
    unsigned long utime = 0;
    unsigned long stime = 0;
    if (rest != nullptr &&
        std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                    &stime) == 2) {
      figures.cpu_seconds =
          static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
  }
  std::snprintf(path, sizeof path, "/proc/%d/status", pid);
  if (FILE* file = std::fopen(path, "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
      std::sscanf(line, "VmRSS: %ld", &figures.rss_kib);
      std::sscanf(line, "VmHWM: %ld", &figures.peak_rss_kib);
      std::sscanf(line, "voluntary_ctxt_switches: %ld", &figures.voluntary_switches);
      std::sscanf(line, "nonvoluntary_ctxt_switches: %ld", &figures.involuntary_switches);
    }
    std::fclose(file);
  }
  std::snprintf(path, sizeof path, "/proc/%d/smaps_rollup", pid);
  if (FILE* file = std::fopen(path, "r")) {
    char line[256];
    long clean = 0;
    long dirty = 0;
    while (std::fgets(line, sizeof line, file)) {
      std::sscanf(line, "Pss: %ld", &figures.pss_kib);
      std::sscanf(line, "Private_Clean: %ld", &clean);
      std::sscanf(line, "Private_Dirty: %ld", &dirty);
    }
    std::fclose(file);
    figures.private_kib = clean + dirty;
  }
  return figures;
}

class Run {
 public:
  Run(const char* path, std::vector<std::string_view> to_first_page)
      : to_first_page_(std::move(to_first_page)) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(path, path, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Run() {
    kill(pid_, SIGTERM);
    Drain(std::chrono::milliseconds(100));
    waitpid(pid_, nullptr, 0);
    close(master_);
  }

  // Reads until the output has been quiet for `quiet`; the time of the last byte, and the count.
  std::pair<Clock::time_point, std::size_t> ReadUntilQuiet(std::chrono::milliseconds quiet) {
    Clock::time_point last = Clock::now();
    std::size_t count = 0;
    while (true) {
      const std::size_t n = ReadSome(static_cast<int>(quiet.count()));
      if (n == 0) return {last, count};
      last = Clock::now();
      count += n;
    }
  }
  // Reads until `bytes` more have come, or a second passed; the time of the last byte.
  std::pair<Clock::time_point, std::size_t> ReadBytes(std::size_t bytes) {
    std::size_t count = 0;
    Clock::time_point last = Clock::now();
    while (count < bytes) {
      const std::size_t n = ReadSome(1000);
      if (n == 0) break;
      last = Clock::now();
      count += n;
    }
    return {last, count};
  }
  void Drain(std::chrono::milliseconds time) {
    const auto until = Clock::now() + time;
    while (Clock::now() < until) ReadSome(10);
  }
  void Send(std::string_view keys) {
    [[maybe_unused]] const ssize_t n = write(master_, keys.data(), keys.size());
  }
  pid_t Pid() const { return pid_; }
  Clock::time_point Started() const { return started_; }
  const std::vector<std::string_view>& ToFirstPage() const { return to_first_page_; }

 private:
  std::size_t ReadSome(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) return 0;
    const ssize_t n = read(master_, buffer_, sizeof buffer_);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  Clock::time_point started_;
  std::vector<std::string_view> to_first_page_;
  char buffer_[65536];
};

struct Figures {
  double startup_ms = 0;
  double flip_median_ms = 0;
  double flip_p95_ms = 0;
  double escape_median_ms = 0;
  double escape_max_ms = 0;
  double bytes_per_flip = 0;
  double idle_cpu_seconds = 0;
  double idle_wakeups_per_second = 0;
  long rss_before_kib = 0;
  long rss_after_kib = 0;
  long peak_rss_kib = 0;
  long pss_after_kib = 0;
  long private_after_kib = 0;
  double cpu_us_per_flip = 0;
  int odd_flips = 0;  // flips whose frame was not the expected size
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index =
      static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

// One program under measurement, on page 1 of a two-page pair once Ready.
struct Subject {
  const char* path;
  std::vector<std::string_view> to_first_page;
  Figures figures;
  std::unique_ptr<Run> run;
  std::size_t forward = 0;  // bytes of the frame for F1 (page 1 to 2)
  std::size_t back = 0;     // and for F2 (page 2 to 1)
  std::vector<double> startups, flips, escapes;
};

double StartOnce(Subject& subject) {
  Run run(subject.path, {});
  return Ms(run.ReadUntilQuiet(std::chrono::milliseconds(150)).first - run.Started());
}

void Ready(Subject& subject) {
  subject.run = std::make_unique<Run>(subject.path, subject.to_first_page);
  Run& run = *subject.run;
  run.ReadUntilQuiet(std::chrono::milliseconds(150));
  for (const auto keys : run.ToFirstPage()) {
    run.Send(keys);
    run.ReadUntilQuiet(std::chrono::milliseconds(100));
  }
  for (int round = 0; round < 3; ++round) {
    run.Send(kF1);
    subject.forward = run.ReadUntilQuiet(std::chrono::milliseconds(100)).second;
    run.Send(kF2);
    subject.back = run.ReadUntilQuiet(std::chrono::milliseconds(100)).second;
  }
  subject.figures.bytes_per_flip = static_cast<double>(subject.forward + subject.back) / 2.0;
}

// One flip there and back; the time from each key to the last byte of its frame.
void FlipPair(Subject& subject, std::vector<double>* times) {
  for (const bool ahead : {true, false}) {
    const std::size_t expected = ahead ? subject.forward : subject.back;
    const auto sent = Clock::now();
    subject.run->Send(ahead ? kF1 : kF2);
    const auto [last, count] = subject.run->ReadBytes(expected);
    if (count != expected) ++subject.figures.odd_flips;
    if (times != nullptr) times->push_back(Ms(last - sent));
  }
}

// Escape turns page 1 to page 2 like F1 does, so its frame is the forward flip's. Waiting for
// that frame, not for a quiet spell, keeps a slow Escape on a loaded machine from putting the
// next key on the wrong page.
void EscapeOnce(Subject& subject) {
  Run& run = *subject.run;
  const auto sent = Clock::now();
  run.Send(kEscape);
  const auto [last, count] = run.ReadBytes(subject.forward);
  if (count == subject.forward) subject.escapes.push_back(Ms(last - sent));
  run.Send(kF2);
  run.ReadBytes(subject.back);
}

// Both programs go through every phase side by side, turn by turn, so a busy machine weighs on
// both alike.
void MeasureSideBySide(Subject& program, Subject& floor) {
  Subject* both[] = {&program, &floor};
  for (int i = 0; i < 5; ++i) {
    for (Subject* s : both) s->startups.push_back(StartOnce(*s));
  }
  for (Subject* s : both) Ready(*s);
  for (int i = 0; i < kFlips / 2; ++i) {
    for (Subject* s : both) FlipPair(*s, &s->flips);
  }
  for (int i = 0; i < kEscapes; ++i) {
    for (Subject* s : both) EscapeOnce(*s);
  }
  ProcessFigures idle_start[2];
  for (int k = 0; k < 2; ++k) {
    both[k]->run->Drain(std::chrono::milliseconds(100));
    idle_start[k] = ReadFigures(both[k]->run->Pid());
  }
  const auto idle_until = Clock::now() + std::chrono::seconds(kIdleSeconds);
  while (Clock::now() < idle_until) {
    for (Subject* s : both) s->run->Drain(std::chrono::milliseconds(20));
  }
  ProcessFigures before[2];
  for (int k = 0; k < 2; ++k) {
    const ProcessFigures idle_end = ReadFigures(both[k]->run->Pid());
    Figures& f = both[k]->figures;
    f.idle_cpu_seconds = idle_end.cpu_seconds - idle_start[k].cpu_seconds;
    f.idle_wakeups_per_second =
        static_cast<double>(
            (idle_end.voluntary_switches + idle_end.involuntary_switches) -
            (idle_start[k].voluntary_switches + idle_start[k].involuntary_switches)) /
        kIdleSeconds;
    before[k] = idle_end;
    f.rss_before_kib = idle_end.rss_kib;
  }
  for (int i = 0; i < kLongRunFlips / 2; ++i) {
    for (Subject* s : both) FlipPair(*s, nullptr);
  }
  for (int k = 0; k < 2; ++k) {
    const ProcessFigures after = ReadFigures(both[k]->run->Pid());
    Figures& f = both[k]->figures;
    f.rss_after_kib = after.rss_kib;
    f.peak_rss_kib = after.peak_rss_kib;
    f.pss_after_kib = after.pss_kib;
    f.private_after_kib = after.private_kib;
    f.cpu_us_per_flip = (after.cpu_seconds - before[k].cpu_seconds) * 1e6 / kLongRunFlips;
    f.startup_ms = Percentile(both[k]->startups, 0.5);
    f.flip_median_ms = Percentile(both[k]->flips, 0.5);
    f.flip_p95_ms = Percentile(both[k]->flips, 0.95);
    f.escape_median_ms = Percentile(both[k]->escapes, 0.5);
    f.escape_max_ms = Percentile(both[k]->escapes, 1.0);
    both[k]->run.reset();
  }
}

double Ratio(double a, double b) {
  return b > 0 ? a / b : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <tarbelo> <pty_floor>\n", argv[0]);
    return 2;
  }
  // Title, then any key for the menu, F1 for chapter 1: its pages 1 and 2 are flipped.
  Subject program_subject{argv[1], {" ", kF1}, {}, nullptr, 0, 0, {}, {}, {}};
  Subject floor_subject{argv[2], {}, {}, nullptr, 0, 0, {}, {}, {}};
  MeasureSideBySide(program_subject, floor_subject);
  const Figures& program = program_subject.figures;
  const Figures& floor = floor_subject.figures;

  std::printf("%-34s %12s %12s %8s\n", "", "program", "floor", "ratio");
  auto row = [](const char* label, double a, double b) {
    std::printf("%-34s %12.3f %12.3f %8.2f\n", label, a, b, Ratio(a, b));
  };
  row("start to first frame, median of 5 (ms)", program.startup_ms, floor.startup_ms);
  row("key to frame, median (ms)", program.flip_median_ms, floor.flip_median_ms);
  row("key to frame, p95 (ms)", program.flip_p95_ms, floor.flip_p95_ms);
  row("lone Escape to frame, median (ms)", program.escape_median_ms, floor.escape_median_ms);
  row("lone Escape to frame, max (ms)", program.escape_max_ms, floor.escape_max_ms);
  row("bytes per page flip", program.bytes_per_flip, floor.bytes_per_flip);
  row("idle CPU over 10 s (s)", program.idle_cpu_seconds, floor.idle_cpu_seconds);
  row("idle wake-ups per second", program.idle_wakeups_per_second, floor.idle_wakeups_per_second);
  row("CPU per flip over 10000 (us)", program.cpu_us_per_flip, floor.cpu_us_per_flip);
  row("peak RSS (KiB)", static_cast<double>(program.peak_rss_kib),
      static_cast<double>(floor.peak_rss_kib));
  row("RSS before 10000 flips (KiB)", static_cast<double>(program.rss_before_kib),
      static_cast<double>(floor.rss_before_kib));
  row("RSS after 10000 flips (KiB)", static_cast<double>(program.rss_after_kib),
      static_cast<double>(floor.rss_after_kib));
  row("PSS after 10000 flips (KiB)", static_cast<double>(program.pss_after_kib),
      static_cast<double>(floor.pss_after_kib));
  row("private memory after 10000 flips (KiB)", static_cast<double>(program.private_after_kib),
      static_cast<double>(floor.private_after_kib));
  std::printf("frames of unexpected size: program %d, floor %d\n", program.odd_flips,
              floor.odd_flips);
  return 0;
}
