// Peer of the logging test: logs numbered lines from several threads at once.
// Usage: nollex_writer <tag> <threads> <lines per thread>
#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include <thread>
#include <vector>

#include "Nollex.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const char* tag = argv[1];
  int threads = atoi(argv[2]);
  int lines = atoi(argv[3]);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([=] {
      for (int i = 0; i < lines; ++i) {
        if (i % 2)
          LogMsgA("line %s-%d-%d <%s>\n", tag, t, i, "0123456789abcdefghijklmnopqrstuvwxyz0123456789");
        else
          LogMsgW(L"line %S-%d-%d <%s>\n", tag, t, i, L"0123456789abcdefghijklmnopqrstuvwxyz0123456789");
      }
    });
  }
  for (auto& th : pool) th.join();
  return 0;
}
