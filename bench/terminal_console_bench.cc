// Times a 999-row coloured listing drawn on a pseudo-terminal and written as
// plain text, and counts the bytes the terminal gets. Built with -DFESTON_BENCHMARKS=ON.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/terminal_console.h"

namespace feston {
namespace {

// The listing's loop: a mark, a number, a date in the next zone, a name.
// With `draw_each_row` the screen is drawn before each row, as when the
// program waits for a key that is already there.
void List(TerminalConsole& console, bool draw_each_row) {
  console.ClearScreen();
  for (int q = 1; q <= 999; ++q) {
    console.SetColour(9, 0);
    console.PrintText("\xFB", Ending::kNone);
    console.SetColour(11, 0);
    console.PrintNumber(q, Ending::kNone);
    console.SetColour(10, 0);
    console.PrintText("12/25", Ending::kZone);
    console.SetColour(12, 0);
    console.PrintText("Christmas Day                 ", Ending::kNewLine);
    if (draw_each_row) {
      console.KeyWaiting();
    }
  }
  console.Finish();
}

void BM_TerminalListing(benchmark::State& state) {
  const bool draw_each_row = state.range(0) != 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    openpty(&master, &slave, nullptr, nullptr, &size);
    std::thread reader([&] {
      char buffer[65536];
      ssize_t got;
      while ((got = read(master, buffer, sizeof buffer)) > 0) {
        bytes += static_cast<std::size_t>(got);
      }
    });
    {
      TerminalConsole console(slave, slave, TerminalConsole::Charset::kUtf8);
      if (draw_each_row) {
        console.KeyWaiting();  // raw mode first, so the keys below are not echoed
        const std::string keys(999, 'k');
        (void)write(master, keys.data(), keys.size());
      }
      List(console, draw_each_row);
    }
    close(slave);
    reader.join();
    close(master);
  }
  state.counters["terminal_bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TerminalListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainListing(benchmark::State& state) {
  for (auto _ : state) {
    const int out = memfd_create("feston-bench", MFD_CLOEXEC);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    {
      TerminalConsole console(in, out);
      List(console, false);
    }
    close(in);
    close(out);
  }
}
BENCHMARK(BM_PlainListing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace feston

BENCHMARK_MAIN();
