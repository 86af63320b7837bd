/*
 * Starts a private Xvfb server and reruns one test of the current executable as a child process
 * connected to it. runTestUnderXvfb drives the sequence: findProgram locates Xvfb,
 * XvfbSession::start spawns it and reads back its display number, runTestInChild spawns the child
 * with that display and collects its combined output, and the destructor stops the server. Every
 * wait is bounded: readUntilClosed polls a pipe against a deadline, and waitBounded kills a
 * process that outlives its limit.
 */
#include "testkit/XvfbSession.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace testkit {

namespace {

// Reads what arrives on `fd` until EOF or the deadline; false on timeout.
bool readUntilClosed(int fd, std::string& out, std::chrono::steady_clock::time_point deadline,
                     bool stopAtNewline = false) {
  char buf[4096];
  for (;;) {
    // The timeout is recomputed each round from the deadline, so a series of partial reads cannot
    // stretch the total wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left));
    // A signal that interrupts poll causes a retry with the time left; poll returning 0 means the
    // time ran out.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    const ssize_t n = read(fd, buf, sizeof(buf));
    // EOF, or a read error, counts as the writer having closed the pipe.
    if (n <= 0) return true;
    out.append(buf, static_cast<size_t>(n));
    // Lets start return as soon as one complete line has arrived, without waiting for EOF.
    if (stopAtNewline && out.find('\n') != std::string::npos) return true;
  }
}

// Waits for `pid` up to `seconds`; kills it when it does not finish. Returns
// the wait status, or -1 when it had to be killed.
int waitBounded(pid_t pid, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Once the deadline passes, the process is killed and then reaped with a blocking wait, so no
  // zombie is left behind.
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

}  // namespace

std::string findProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The <= bound also visits the segment after the last ':'. For example, PATH "/a:/b" checks
  // /a/NAME and then /b/NAME.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

bool XvfbSession::start(const std::string& program, std::string& error) {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the server. The dup2 onto fd 3 makes a copy without
  // that flag, so only fd 3 survives exec.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = "pipe failed";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The server writes its display number to fd 3 once it accepts clients.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {program, "-displayfd", "3",         "-screen",
                                   "0",     "640x480x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end so that a server exiting without writing gives EOF instead of
  // a full 15 s wait.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    pid_ = -1;
    error = "cannot start " + program + ": " + std::strerror(rc);
    return false;
  }
  std::string number;
  const bool ok =
      readUntilClosed(fds[0], number, std::chrono::steady_clock::now() + std::chrono::seconds(15),
                      /*stopAtNewline=*/true);
  close(fds[0]);
  const size_t nl = number.find('\n');
  if (!ok || nl == std::string::npos || nl == 0) {
    // pid_ stays set on this path, so the destructor still stops a server that started but never
    // reported a display.
    error = "Xvfb did not report a display within 15 s";
    return false;
  }
  // For example, "99\n" gives ":99"; an empty first line was already rejected above.
  display_ = ":" + number.substr(0, nl);
  return true;
}

XvfbSession::~XvfbSession() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitBounded(pid_, 5.0);  // forced when it does not go by itself
  }
}

bool XvfbSession::runTestInChild(const char* childFlag, const char* testName, ChildRun& run,
                                 std::string& error) const {
  // Environment of the child: ours with the display, the x11 driver and the flag.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // Inherited display, video-driver and GTEST_ settings are dropped so they cannot override the
    // values added below or change which tests the child runs, for instance through sharding
    // variables.
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("SDL_VIDEODRIVER=", 0) == 0 ||
        entry.rfind("WAYLAND_DISPLAY=", 0) == 0 || entry.rfind("GTEST_", 0) == 0) {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back("DISPLAY=" + display_);
  env.push_back("SDL_VIDEODRIVER=x11");
  env.push_back(std::string(childFlag) + "=1");
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    error = "pipe failed";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  // /proc/self/exe names the running executable, so the child is this same test binary.
  std::string self = "/proc/self/exe";
  std::string filter = std::string("--gtest_filter=") + testName;
  std::vector<char*> argv = {self.data(), filter.data(), nullptr};
  pid_t child = -1;
  const int rc = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Closing the parent's write end lets the read below end at EOF once the child exits.
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    error = std::string("cannot start the child: ") + std::strerror(rc);
    return false;
  }

  run.output.clear();
  // A timeout here is not reported separately; waitBounded then kills a child that is still
  // running, and a status of -1 tells the caller.
  readUntilClosed(out[0], run.output, std::chrono::steady_clock::now() + std::chrono::seconds(90));
  close(out[0]);
  run.status = waitBounded(child, 10.0);
  return true;
}

void runTestUnderXvfb(const char* childFlag, const char* testName, const char* untested) {
  const std::string xvfb = findProgram("Xvfb");
  if (xvfb.empty()) {
    GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); " << untested;
  }
  XvfbSession server;
  std::string error;
  ASSERT_TRUE(server.start(xvfb, error)) << error;

  ChildRun run;
  ASSERT_TRUE(server.runTestInChild(childFlag, testName, run, error)) << error;
  ASSERT_NE(run.status, -1) << "the child did not finish in time:\n" << run.output;
  ASSERT_TRUE(WIFEXITED(run.status)) << "the child died:\n" << run.output;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
  // The summary line confirms that the one filtered test actually ran and passed, beyond the child
  // merely exiting with 0.
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

}  // namespace testkit
